/*
 * Registers the tween, timeline, signal and animator types under their class names, with
 * TimelineBinding and SignalReaction listed ahead of the components whose fields hold them.
 */
#include "engine/anim/RegisterAnimTypes.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/SignalReceiver.hpp"
#include "engine/anim/TimelinePlayer.hpp"
#include "engine/anim/TweenPlayer.hpp"

namespace engine {

void RegisterAnimTypes() {
  RegisterType<TweenAnimation>("TweenAnimation");
  RegisterType<TweenPlayer>("TweenPlayer");
  RegisterType<TimelineBinding>("TimelineBinding");
  RegisterType<TimelinePlayer>("TimelinePlayer");
  RegisterType<SignalReaction>("SignalReaction");
  RegisterType<SignalReceiver>("SignalReceiver");
  RegisterType<Animator>("Animator");
}

} // namespace engine

/*
 * Finds reactions by comparing signal names in list order: receiving a signal invokes each match,
 * while looking one up stops at the first or appends an empty one.
 */
#include "engine/anim/SignalReceiver.hpp"

namespace engine {

void SignalReceiver::Receive(const std::string& signal) const {
  if (!isActiveAndEnabled()) return;
  for (auto& reaction : reactions_)
    if (reaction.signal == signal) reaction.reaction.Invoke();
}

Event& SignalReceiver::Reaction(const std::string& signal) {
  for (auto& reaction : reactions_)
    if (reaction.signal == signal) return reaction.reaction;
  // The reference points into the vector, so a later call that appends can invalidate it.
  return reactions_.emplace_back(SignalReaction{signal, {}}).reaction;
}

} // namespace engine

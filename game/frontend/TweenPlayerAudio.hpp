#pragma once
#include "engine/anim/TweenPlayer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <vector>

// Plays each animation's sound of its object's tween player once per forward run, in the frame
// in which the run passes that animation's start. It switches itself off when the player stops.
class TweenPlayerAudio : public engine::Behaviour {
public:
  // One animation of the player, by its position, and whether its sound played in this run.
  struct TP_AudioData {
    explicit TP_AudioData(int animation) : Animation(animation) {}
    // The animation starts before `time`.
    bool AnimationStarted(engine::TweenPlayer& player, float time) const {
      return player.GetAnimation(Animation).MinNormalizedTime() < time;
    }

    int Animation;
    bool IsTriggered = false;
  };

  static void Describe(engine::TypeInfo<TweenPlayerAudio>& t) {
    t.Field("m_Source", &TweenPlayerAudio::m_Source);
  }

  engine::Ref<engine::AudioSource> m_Source;

protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void PlayStarted(engine::TweenPlayer& player);

  engine::Ref<engine::TweenPlayer> m_TweenPlayer;
  std::vector<TP_AudioData> audiosList;
  int animCount = 0;
};

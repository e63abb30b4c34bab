/*
 * Checks after each frame's updates which animations a forward run has passed and plays their
 * clips. Awake builds one entry per animation; the entry's flag limits it to one sound until this
 * component is disabled, which clears all flags for the next run.
 */
#include "game/frontend/TweenPlayerAudio.hpp"

#include "engine/core/Log.hpp"

void TweenPlayerAudio::Awake() {
  m_TweenPlayer = engine::Ref<engine::TweenPlayer>(GetComponent<engine::TweenPlayer>());
  if (!m_TweenPlayer) {
    engine::Log::Error("TweenPlayerAudio: no tween player on its object", this);
    // Keeps LateUpdate, which dereferences the player unchecked, from running without one.
    return SetEnabled(false);
  }
  for (int i = 0; i < m_TweenPlayer->animationCount(); ++i)
    audiosList.emplace_back(i);
  animCount = static_cast<int>(audiosList.size());
}

void TweenPlayerAudio::LateUpdate() {
  engine::TweenPlayer& player = *m_TweenPlayer;
  if (player.direction() == engine::TweenDirection::Forward) PlayStarted(player);
  // Tested after playing, so starts passed in the run's last frame still sound.
  if (!player.enabled()) SetEnabled(false);
}

void TweenPlayerAudio::PlayStarted(engine::TweenPlayer& player) {
  const float time = player.normalizedTime();
  for (TP_AudioData& entry : audiosList) {
    // An animation added to the player after creation has no entry; one removed is skipped.
    if (entry.Animation >= player.animationCount()) continue;
    engine::TweenAnimation& animation = player.GetAnimation(entry.Animation);
    if (entry.IsTriggered || !animation.enabled || !entry.AnimationStarted(player, time)) continue;
    // Set even when the clip or source is missing, so the entry is spent for this run.
    entry.IsTriggered = true;
    engine::AudioSource* source = m_Source.Get();
    if (animation.m_AudioClip && source) source->PlayOneShot(animation.m_AudioClip);
  }
}

void TweenPlayerAudio::OnDisable() {
  for (TP_AudioData& entry : audiosList)
    entry.IsTriggered = false;
}

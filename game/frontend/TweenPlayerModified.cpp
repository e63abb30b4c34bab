/*
 * Rewinds and restarts the tween player on a re-enable; the first enable does nothing, because
 * _disabled is set only by a preceding disable.
 */
#include "game/frontend/TweenPlayerModified.hpp"

void TweenPlayerModified::Awake() {
  TPlayer = engine::Ref<engine::TweenPlayer>(GetComponent<engine::TweenPlayer>());
}

void TweenPlayerModified::OnDisable() { _disabled = true; }

void TweenPlayerModified::OnEnable() {
  if (!m_PlayOnEnable || !_disabled) return;
  _disabled = false;
  engine::TweenPlayer& player = *TPlayer;
  player.SetNormalizedTime(0);
  player.Sample();
  player.SetDirection(engine::TweenDirection::Forward);
  player.SetEnabled(true);
}

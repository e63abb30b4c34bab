#include "game/vehicles/TankShoot.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quat.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/foundation/ScreenFadeX.hpp"
#include "game/vehicles/GameplayLinks.hpp"
#include "game/vehicles/MobileInputManager.hpp"

void TankShoot::Update() {
  m_Inputs = &MobileControls::MobileInputManager::GetInputs();
  if (!m_Inputs->tankShoot) return;
  StartRoutine(CameraBounce());
  AudioManager::Instance->PlaySFXOneShot(ClipType::TankExplosion);
  GameplayLinks::ScreenFade()->In(2, true, [] { GameplayLinks::LevelCompletePopup(0); });
}

// Scaled time: a paused game holds the bounce.
engine::Routine TankShoot::CameraBounce() {
  if (!missingCamera_.Check(bool(Camera), *this)) co_return;
  float timer = 0;
  const engine::Quaternion current = engine::Quat::Identity();
  const engine::Quaternion target = engine::Quat::Euler(-1.5f, 0, 0);
  while (timer < 1) {
    // A bounce without a positive duration is over at once, even in a paused game.
    timer = duration > 0 ? timer + engine::Time::DeltaTime() / duration : 1;
    // Not clamped: a curve beyond 0..1 over- or undershoots the bounce.
    Camera->SetLocalRotation(
        engine::Quat::SlerpUnclamped(current, target, CamAnim.Evaluate(timer)));
    co_await engine::NextFrame();
  }
}

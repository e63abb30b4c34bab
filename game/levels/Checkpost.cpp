#include "game/levels/Checkpost.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "game/foundation/GameConstants.hpp"

#include <algorithm>

// Every report starts its own swing and none stops another: a vehicle that leaves while the arm
// still lifts starts the close at once, and both set the arm until each has run its time.
void Checkpost::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  if (missingArm_.Check(bool(BarierStick), *this)) StartRoutine(OpenBarier());
}

void Checkpost::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  if (missingArm_.Check(bool(BarierStick), *this)) StartRoutine(CloseBarier());
}

engine::Routine Checkpost::OpenBarier() { return Swing(engine::Quat::Euler(0, 0, -75), 1.25f); }

engine::Routine Checkpost::CloseBarier() { return Swing(engine::Quaternion(1, 0, 0, 0), 1); }

engine::Routine Checkpost::Swing(engine::Quaternion goal, float rate) {
  engine::Ref<engine::Transform> arm = BarierStick;
  const engine::Quaternion start = arm->localRotation();
  float t = 0;
  while (t < 1) {
    t += engine::Time::DeltaTime() * rate;
    if (!arm) co_return;
    arm->SetLocalRotation(engine::Quat::Slerp(start, goal, std::min(t, 1.0f)));
    co_await engine::NextFrame();
  }
}

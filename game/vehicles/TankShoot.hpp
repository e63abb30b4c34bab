#pragma once
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/vehicles/MissingReference.hpp"
#include "game/vehicles/MobileInputs.hpp"

// The tank's one shot, which ends the level: on each shoot pulse the camera bounces, the
// explosion sounds and the in-game fade covers the screen, after which the complete panel opens.
// There is no projectile and no cooldown.
class TankShoot : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TankShoot>& t) {
    t.Field("Camera", &TankShoot::Camera)
        .Field("CamAnim", &TankShoot::CamAnim)
        .Field("duration", &TankShoot::duration);
  }

  MobileControls::MobileInputs* m_Inputs = nullptr; // the record fetched in this frame
  engine::Ref<engine::Transform> Camera;            // the camera object that bounces
  // Bounce over normalised time: 0 the camera's rest pose, 1 the full bounce.
  engine::AnimationCurve CamAnim;
  float duration = 1; // seconds

protected:
  void Update() override;

private:
  engine::Routine CameraBounce();

  MissingReference missingCamera_{"camera (Camera)"};
};

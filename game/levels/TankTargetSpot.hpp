#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicles/MissingReference.hpp"

class VehicleRefers;

// The tank's firing spot: behind a fade the tank is put at the level's firing position, frozen,
// with its scope shown and only the shoot button left; its shot ends the level.
class TankTargetSpot : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TankTargetSpot>& t) {
    t.Field("target", &TankTargetSpot::target);
  }

protected:
  void OnTriggerStay(engine::Collider& other) override;

private:
  void FiringStep(engine::Ref<VehicleRefers> refers);

  bool isTriggered = false;
  engine::Ref<engine::Transform> target; // the pose the tank glides onto, or none
  bool canRun = true;
  MissingReference missingScope_{"tank scope (VehicleRefers.TankScope)"};
  MissingReference missingBody_{"rigid body on the vehicle's VehicleRefers object"};
  MissingReference missingSpot_{"level's firing position (TankSpot)"};
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicles/MissingReference.hpp"

// A barrier gate: its arm lifts when a vehicle drives in and comes down when one leaves.
class Checkpost : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<Checkpost>& t) {
    t.Field("BarierStick", &Checkpost::BarierStick);
  }

  engine::Ref<engine::Transform> BarierStick; // the arm, turned about its local z axis

protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  engine::Routine OpenBarier();
  engine::Routine CloseBarier();
  engine::Routine Swing(engine::Quaternion goal, float rate);

  MissingReference missingArm_{"barrier arm (BarierStick)"};
};

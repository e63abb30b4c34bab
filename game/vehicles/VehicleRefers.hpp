#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

// The parts of a vehicle that the mission triggers show: the tank's aiming scope overlay and the
// prisoners seen aboard after a pickup. It sits on the vehicle object that carries the collider.
class VehicleRefers : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<VehicleRefers>& t) {
    t.Field("TankScope", &VehicleRefers::TankScope).Field("Prisoners", &VehicleRefers::Prisoners);
  }

  engine::Ref<engine::GameObject> TankScope;
  engine::Ref<engine::GameObject> Prisoners;
};

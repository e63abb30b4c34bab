#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <vector>

class DeltaPosition;

// Rolls the visual tyres of an object without a drive model by the travel its DeltaPosition
// samples. All tyres share one angle.
class DummyVehicleTyre : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<DummyVehicleTyre>& t) {
    t.Field("RotateTyres", &DummyVehicleTyre::RotateTyres).Field("tyres", &DummyVehicleTyre::tyres);
  }

  bool RotateTyres = false; // scene data: gates the rolling
  std::vector<engine::Ref<engine::Transform>> tyres;
  engine::Ref<DeltaPosition> deltaPos;
  int tyresCount = 0;
  engine::Vector3 rot{0, 0, 0}; // the tyres' common local Euler angles

protected:
  void Start() override;
  void Update() override;

private:
  MissingReference missingTravel_{"DeltaPosition on its object"};
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <vector>

class DeltaPosition;

// Spins the propellers of an object without a drive model: at an idle rate always, faster by the
// travel its DeltaPosition samples. All propellers share one angle.
class DummyCargoFans : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<DummyCargoFans>& t) {
    t.Field("RotateFans", &DummyCargoFans::RotateFans)
        .Field("IdleRotSpeed", &DummyCargoFans::IdleRotSpeed)
        .Field("fans", &DummyCargoFans::fans);
  }

  bool RotateFans = false; // scene data: gates the spinning
  float IdleRotSpeed = 0;  // degrees per second
  std::vector<engine::Ref<engine::Transform>> fans;
  engine::Ref<DeltaPosition> deltaPos;
  int fansCount = 0;
  engine::Vector3 rot{0, 0, 0}; // the propellers' common local Euler angles

protected:
  void Start() override;
  void Update() override;

private:
  MissingReference missingTravel_{"DeltaPosition on its object"};
};

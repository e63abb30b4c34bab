#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

// The cargo of a carrier vehicle: a dummy jeep and a dummy tank, made under their spawn points so
// they ride along and go with the carrier.
class SpawnDummyVehicles : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SpawnDummyVehicles>& t) {
    t.Field("DummyJeep", &SpawnDummyVehicles::DummyJeep)
        .Field("JeepSpawnPt", &SpawnDummyVehicles::JeepSpawnPt)
        .Field("DummyTank", &SpawnDummyVehicles::DummyTank)
        .Field("TankSpawnPt", &SpawnDummyVehicles::TankSpawnPt);
  }

  // One more jeep and one more tank per call, each with its template's pose as its local pose
  // under the spawn point.
  void Create();

  engine::Ref<engine::GameObject> DummyJeep; // template
  engine::Ref<engine::Transform> JeepSpawnPt;
  engine::Ref<engine::GameObject> DummyTank; // template
  engine::Ref<engine::Transform> TankSpawnPt;
};

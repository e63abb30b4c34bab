/*
 * Clones each template under its spawn point; all four references must be set before Create runs.
 */
#include "game/vehicles/SpawnDummyVehicles.hpp"

#include "engine/core/Objects.hpp"

void SpawnDummyVehicles::Create() {
  engine::Instantiate(*DummyJeep, &*JeepSpawnPt);
  engine::Instantiate(*DummyTank, &*TankSpawnPt);
}

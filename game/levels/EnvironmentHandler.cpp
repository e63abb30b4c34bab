/*
 * On start, switches off the objects listed under the stored level index; without an entry there,
 * nothing is hidden.
 */
#include "game/levels/EnvironmentHandler.hpp"

#include "game/foundation/GameData.hpp"
#include "game/levels/BoundedIndex.hpp"

void EnvPatch::Disable() {
  for (auto& object : ObjsToDisable)
    if (object) object->SetActive(false);
}

void EnvironmentHandler::Start() {
  if (EnvPatch* patch = BoundedEntry(LevelsEnv, GameData::Instance().LevelID(), "LevelsEnv"))
    patch->Disable();
}

/*
 * Looks up layer numbers by name and builds the level label from the progress record.
 */
#include "game/foundation/GameConstants.hpp"

#include "engine/core/Layers.hpp"
#include "game/foundation/GameData.hpp"

int GameConstants::Layer_Car() {
  // The static keeps the first answer for the whole run, even -1.
  static const int layer = engine::LayerMask::NameToLayer("Car");
  return layer;
}

int GameConstants::Layer_Hurdle() {
  static const int layer = engine::LayerMask::NameToLayer("Hurdle");
  return layer;
}

std::string GameConstants::levelID() {
  // Without a mode entry the label is "Lvl 0".
  const ModesData* mode = GameData::Instance().ActiveModeOrLog("levelID");
  return "Lvl " + std::to_string(mode ? mode->SelectedLevel : 0);
}

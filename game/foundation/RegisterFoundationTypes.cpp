/*
 * Ties the foundation's C++ types to the text names under which the engine's registry knows them.
 * Each call hands over one type and one name, and nothing else happens here.
 */
#include "game/foundation/RegisterFoundationTypes.hpp"

#include "game/foundation/AudioManager.hpp"
#include "game/foundation/CarSpecs.hpp"
#include "game/foundation/CarsData.hpp"
#include "game/foundation/DataVisualizer.hpp"
#include "game/foundation/DeactivateWithDelay.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/NewBehaviourScript.hpp"
#include "game/foundation/ScreenFadeX.hpp"
#include "game/foundation/SlowMotion.hpp"

void RegisterFoundationTypes() {
  // Entry types are registered along with the records that hold them: GameData holds ModesData
  // entries, which hold LevelsData, and CarsData holds CarsUnlockng.
  engine::RegisterType<LevelsData>("LevelsData");
  engine::RegisterType<ModesData>("ModesData");
  engine::RegisterType<GameData>("GameData");
  engine::RegisterType<CarsUnlockng>("CarsUnlockng");
  engine::RegisterType<CarsData>("CarsData");
  engine::RegisterType<CarSpecs>("CarSpecs");
  // The names are data keys, so renaming a C++ class must leave its string alone unless the data
  // changes too.
  engine::RegisterType<GameManager>("GameManager");
  engine::RegisterType<DeactivateWithDelay>("DeactivateWithDelay");
  engine::RegisterType<SlowMotion>("SlowMotion");
  engine::RegisterType<ScreenFadeX>("ScreenFadeX");
  engine::RegisterType<NewBehaviourScript>("NewBehaviourScript");
  // A type inside a namespace or another class is named with a dot in place of the C++ "::".
  engine::RegisterType<DataManagementX::DataVisualizer>("DataManagementX.DataVisualizer");
  engine::RegisterType<AudioManager::AudioData>("AudioManager.AudioData");
  engine::RegisterType<AudioManager>("AudioManager");
}

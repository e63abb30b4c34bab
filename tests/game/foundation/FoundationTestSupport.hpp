#pragma once
#include "engine/platform/Prefs.hpp"
#include "game/foundation/CarsData.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/RegisterFoundationTypes.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/foundation/SceneModeQuery.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// Every test starts as a fresh process would: an empty settings store in memory, no record
// loaded, no scene switch recorded, no scene-mode query, no run-long manager.
class FoundationTest : public ::testing::Test {
protected:
  FoundationTest() {
    RegisterFoundationTypes();
    ResetProcessState();
  }
  ~FoundationTest() override { ResetProcessState(); }

  static void ResetProcessState() {
    engine::Prefs::Reset();
    GameData::ResetForTests();
    CarsData::ResetForTests();
    SceneHandler::ResetForTests();
    SceneModeQuery::Install(nullptr);
    GameManager::instance = nullptr;
  }
};

// The game's scene names in build order, as the scene files carry them.
inline const std::vector<std::string> kGameScenes{"Splash", "MainMenu", "GamePlay",
                                                  "FreeModeSelction", "FreeMode"};

// The game's five scenes in build order, each from the given JSON text or empty.
inline void AddGameScenes(TestWorld& world, const std::map<std::string, std::string>& texts) {
  for (const std::string& name : kGameScenes) {
    auto it = texts.find(name);
    world.scenes().AddSceneText(name, it == texts.end() ? R"({"objects":[]})" : it->second);
  }
  world.scenes().SetBuildList(kGameScenes);
}

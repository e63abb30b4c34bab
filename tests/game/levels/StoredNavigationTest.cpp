// The content generator's navigation bakes: every level's template has one beside it, baked from
// the geometry and settings that its scene loads with, so no load bakes.
#include "engine/core/Log.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Walks the level templates of three modes, loads each level's scene in a fresh world and fails if
// the log warns about its stored mesh or about missing walkable ground. The placed template's name
// is compared last, which proves that the selection really loaded the level under test.
TEST(StoredNavigation, EveryLevelLoadsWithTheMeshStoredBesideItsTemplate) {
  struct Mode {
    GameModes mode;
    const char* scene;
    const char* folder;
  };
  for (Mode m : {Mode{GameModes::Career, "GamePlay", "Levels/Career"},
                 Mode{GameModes::Snow, "GamePlay", "Levels/Snow"},
                 Mode{GameModes::Free, "FreeMode", "frontend/FreeLevels"}}) {
    std::filesystem::path folder =
        std::filesystem::path(CONVOY_ASSETS_DIR) / "templates" / m.folder;
    int levels = 0;
    // Counts up from Level1 and stops at the first missing number: with Level1 to Level3 on disk,
    // levels ends at 3.
    while (std::filesystem::exists(folder / fmt::format("Level{}.json", levels + 1)))
      ++levels;
    ASSERT_GT(levels, 0) << m.folder;
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE(fmt::format("{}/Level{}", m.folder, level));
      EXPECT_TRUE(std::filesystem::exists(folder / fmt::format("Level{}.navmesh", level)));
      GamePlaySceneWorld world;
      GameData& data = GameData::Instance();
      data.SelectedMode = m.mode;
      // Free mode picks its level by a zero-based preference, so Level1 is stored as 0; the other
      // modes take the one-based number.
      if (m.mode == GameModes::Free)
        engine::Prefs::SetInt("VehicleselCount", level - 1);
      else
        data.ActiveMode()->SelectedLevel = level;
      // Capturing starts before the load, so warnings logged during it are seen.
      engine::ScopedLogCapture log;
      engine::SceneManager::LoadScene(m.scene);
      world.Frame();
      EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "The navigation mesh stored for"));
      EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "found no walkable ground"));
      const std::string* placed = GamePlaySceneWorld::Level().gameObject().templateFile();
      ASSERT_TRUE(placed);
      EXPECT_EQ(*placed, fmt::format("{}/Level{}", m.folder, level));
    }
  }
}

} // namespace

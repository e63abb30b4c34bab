// navbake: bakes the navigation mesh of every level (Career, Snow and the free-mode levels) by
// loading the gameplay scene with that level, as the player does, and stores each mesh beside
// its level's template with the key of what it was baked from. The content generator runs it.
#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/GameData.hpp"
#include "game/levels/RegisterLevelTypes.hpp"
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The level templates of a folder under assets/templates: Level1.json, Level2.json, ...
std::vector<std::string> Levels(const fs::path& templates, const std::string& folder) {
  std::vector<std::string> levels;
  for (int n = 1; fs::exists(templates / folder / fmt::format("Level{}.json", n)); ++n)
    levels.push_back(fmt::format("{}/Level{}", folder, n));
  return levels;
}

// The scene's first frame: its objects wake, and the navigation surface bakes and stores.
void Load(engine::Engine& engine, engine::ManualClock& clock, const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  clock.Advance(1.0 / 64);
  engine.Step(1.0 / 64);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"navbake: stores each level's navigation mesh beside its template"};
  std::string assets = CONVOY_DEFAULT_ASSETS_DIR;
  app.add_option("--assets", assets, "assets folder")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine(engine::Engine::Options{assets, clock});
  RegisterGameplayTypes();
  RegisterMonetizationRatingTypes();
  engine::Prefs::Reset();
  engine::NavMesh::SetStoredBakes(engine::NavMesh::StoredBakes::Write);

  fs::path templates = fs::path(assets) / "templates";
  struct Mode {
    GameModes mode;
    const char* scene;
    std::vector<std::string> levels;
  };
  std::vector<Mode> modes = {
      {GameModes::Career, "GamePlay", Levels(templates, "Levels/Career")},
      {GameModes::Snow, "GamePlay", Levels(templates, "Levels/Snow")},
      {GameModes::Free, "FreeMode", Levels(templates, "frontend/FreeLevels")}};
  std::vector<fs::path> expected;
  for (const Mode& mode : modes)
    for (const std::string& level : mode.levels) {
      expected.push_back(templates / (level + ".navmesh"));
      fs::remove(expected.back()); // a stale mesh must not pass for a new one
    }

  for (const Mode& mode : modes)
    for (int i = 0; i < static_cast<int>(mode.levels.size()); ++i) {
      GameData& data = GameData::Instance();
      data.SelectedMode = mode.mode;
      if (mode.mode == GameModes::Free)
        engine::Prefs::SetInt("VehicleselCount", i);
      else
        data.ActiveMode()->SelectedLevel = i + 1;
      Load(engine, *clock, mode.scene);
    }

  int missing = 0;
  for (const fs::path& file : expected)
    if (!fs::exists(file)) {
      std::fprintf(stderr, "navbake: no navigation mesh was baked into %s\n",
                   file.generic_string().c_str());
      ++missing;
    }
  std::printf("navbake: %zu navigation meshes stored\n", expected.size() - missing);
  return missing == 0 ? 0 : 1;
}

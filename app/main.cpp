#include "app/Player.hpp"

#include "engine/core/Log.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"convoy: army vehicle driving game"};
  PlayerOptions options;
  options.assetsDir = CONVOY_DEFAULT_ASSETS_DIR;
  std::string assetsDir = options.assetsDir.string();
  std::string dataDir;
  long long frames = -1;
  app.add_flag("--headless", options.headless, "run without a window (the only mode for now)");
  app.add_option("--data-dir", dataDir, "folder for the settings store and logs")
      ->check(CLI::Validator(
          [](std::string& folder) {
            return folder.empty() ? std::string("the data folder must not be empty") : "";
          },
          "FOLDER"));
  app.add_option("--frames", frames, "stop after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--assets", assetsDir, "assets folder (scenes, templates)")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  if (!options.headless) std::fprintf(stderr, "convoy: no window yet; running headless\n");
  options.headless = true;
  options.assetsDir = assetsDir;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (frames > 0) options.frames = frames;
  return RunPlayer(options);
}

/*
 * Reads the command line into PlayerOptions, runs the player and returns its status. CLI11 checks
 * single options first; the checks that need a parser of their own or several options together
 * follow, and each ends the program with 2 before the player starts. The service threads are
 * stopped only after RunPlayer has returned.
 */
#include "app/Player.hpp"
#include "app/autopilot/ServiceFaults.hpp"

#include "engine/core/Log.hpp"
#include "sdk/ServiceThread.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A count of frames or pixels: digits only, above zero and within the option's type. CLI11's own
// check names the type's whole range, a number of 300 digits.
CLI::Validator PositiveInteger(long long largest) {
  return CLI::Validator(
      [largest](std::string& value) -> std::string {
        long long number = 0;
        const char* end = value.data() + value.size();
        // Reading stops at the first character that is no digit, so "12px" leaves stop short of
        // end, and a number too long for long long comes back as an error instead of wrapping.
        auto [stop, error] = std::from_chars(value.data(), end, number);
        // The bound is tested while the number is still a long long: a window width of 3000000000
        // parses here but exceeds the int limit of 2147483647, so it is refused.
        bool ok = !value.empty() && value[0] != '-' && error == std::errc() && stop == end &&
                  number > 0 && number <= largest;
        return ok ? "" : "must be a positive integer";
      },
      "POSITIVE");
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"convoy: army vehicle driving game"};
  PlayerOptions options;
  options.assetsDir = CONVOY_DEFAULT_ASSETS_DIR;
  // Bound as text and copied back after parsing; without --assets it still holds the default.
  std::string assetsDir = options.assetsDir.string();
  std::string dataDir;
  // Stays -1 when --frames is absent. The validator lets through positive counts only, so `frames
  // > 0` below means the option was given.
  long long frames = -1;
  options.headless = false;
  app.add_flag("--headless", options.headless, "run without a window");
  std::string screenshot;
  app.add_option("--screenshot", screenshot, "write a PNG of the last frame (with --frames)");
  const auto pixels = PositiveInteger(std::numeric_limits<int>::max());
  app.add_option("--window-width", options.windowWidth, "window width in pixels")->check(pixels);
  app.add_option("--window-height", options.windowHeight, "window height in pixels")->check(pixels);
  app.add_option("--data-dir", dataDir, "folder for the settings store and logs")
      ->check(CLI::Validator(
          [](std::string& folder) {
            // Refused here because an empty string later stands for "not given", and the option
            // would be ignored without a word.
            return folder.empty() ? std::string("the data folder must not be empty") : "";
          },
          "FOLDER"));
  app.add_option("--frames", frames, "stop after this many frames")
      ->check(PositiveInteger(std::numeric_limits<long long>::max()));
  app.add_option("--assets", assetsDir, "assets folder (scenes, templates)")
      ->check(CLI::ExistingDirectory);
  std::string network;
  app.add_option("--network", network,
                 "connection changes over real time, e.g. 10:offline,25:wifi,40:cellular");
  bool autoplay = false;
  app.add_flag("--autoplay", autoplay,
               "the autopilot plays the game: headless as fast as it can, windowed at real speed");
  Autopilot::Options autopilot;
  app.add_option("--levels", autopilot.levels, "with --autoplay: levels to play")
      ->check(CLI::PositiveNumber);
  app.add_option("--seed", autopilot.seed, "with --autoplay: the autopilot's choices");
  std::string faults;
  app.add_option("--faults", faults, "faults scripted into the services: nofill,consent-error");
  // Returns from main on a bad option and also after --help, so nothing below runs then.
  CLI11_PARSE(app, argc, argv);
  // Copied only now that --levels and --seed have been read; without --autoplay those two have no
  // effect.
  if (autoplay) options.autoplay = autopilot;
  if (std::string error; !ServiceFaults::Parse(faults, options.faults, error)) {
    std::fprintf(stderr, "convoy: --faults: %s\n", error.c_str());
    return 2;
  }

  if (!network.empty()) {
    std::string error;
    if (!engine::ReachabilitySchedule::Parse(network, options.network, error)) {
      std::fprintf(stderr, "convoy: --network: %s\n", error.c_str());
      return 2;
    }
  }

  if (!screenshot.empty()) {
    if (frames <= 0 || options.headless) {
      std::fprintf(stderr, "convoy: --screenshot needs a window and --frames\n");
      return 2;
    }
    options.screenshot = screenshot;
  }
  options.assetsDir = assetsDir;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (frames > 0) options.frames = frames;
  const int status = RunPlayer(options);
  // The services' workers wind down together; their owners join them as the program ends.
  sdk::ServiceThread::StopAll();
  return status;
}

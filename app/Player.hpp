#pragma once
#include "app/autopilot/Autopilot.hpp"
#include "engine/platform/ReachabilitySchedule.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs the game: opens the settings store in the data folder, loads the first scene of the
// build list and steps frames until the game quits, a frame limit is reached or a stop signal
// arrives; the settings are saved on pause and on the way out. Not headless, it plays in a
// desktop window (falling back to headless when no window opens).
struct PlayerOptions {
  bool headless = true;
  std::filesystem::path assetsDir;
  std::optional<std::filesystem::path> dataDir;
  std::optional<long long> frames;
  double frameRate = 60; // the simulated clock's frame rate when headless
  // Windowed: the window's size, and a PNG of the last frame when the run has a frame limit.
  int windowWidth = 1280;
  int windowHeight = 720;
  std::optional<std::filesystem::path> screenshot;
  // Connection changes over the run's real time (the cable pulled, the Wi-Fi back).
  std::vector<engine::ReachabilitySchedule::Change> network;
  // Played by the autopilot: headless as fast as the machine allows, in a window at real speed;
  // the run ends with the tour and exits 0 only when every level it played completed.
  std::optional<Autopilot::Options> autoplay;
  // Faults scripted into the simulated services (see ServiceFaults).
  std::vector<std::string> faults;
};

int RunPlayer(const PlayerOptions& options);

#pragma once
#include "engine/core/Engine.hpp"

#include <string>
#include <vector>

namespace engine {

// The display settings of one engine, behind the Screen and QualitySettings facades. Quality
// level names are the project's ("qualityLevels" in assets/project.json), else six defaults.
class RenderState : public EngineSystem {
public:
  static RenderState& Current() { return Engine::Current().Module<RenderState>(); }
  RenderState();

  bool fullScreen = true;
  int sleepTimeout;
  std::vector<std::string> qualityNames;
  int qualityLevel = 0;
};

// What Screen::sleepTimeout takes besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// The output surface: its resolution (1920×1080 full screen until set) and whether the device
// may dim and sleep.
class Screen {
public:
  static int width();
  static int height();
  static bool fullScreen();
  // A size below 1 pixel is refused with a logged warning.
  static void SetResolution(int width, int height, bool fullScreen);
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
};

// The rendering quality levels; the project's highest level is in use until set.
class QualitySettings {
public:
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // The level is clamped to the existing ones.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
};

} // namespace engine

/*
 * Backs the static Screen and QualitySettings calls with the current engine's RenderState. Width
 * and height are the exception, since they are read from and written to Display. Quality names are
 * read once, at construction, and bound later level changes.
 */
#include "engine/render/RenderState.hpp"

#include "engine/core/Display.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Never returns an empty list, which the level arithmetic relies on. Entries that are not strings
// are skipped, so the names after them move down an index.
std::vector<std::string> ProjectQualityNames() {
  auto project = AssetDatabase::ReadJsonFile(Engine::Current().assetsDir() / "project.json");
  std::vector<std::string> names;
  if (project && project->is_object())
    if (auto it = project->find("qualityLevels"); it != project->end() && it->is_array())
      for (auto& name : *it)
        if (name.is_string()) names.push_back(name.get<std::string>());
  if (names.empty()) names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return names;
}

} // namespace

// The level is computed from qualityNames, so that member must stay declared before qualityLevel;
// six names give level 5.
RenderState::RenderState()
    : sleepTimeout(SleepTimeout::SystemSetting), qualityNames(ProjectQualityNames()),
      qualityLevel(static_cast<int>(qualityNames.size()) - 1) {}

int Screen::width() { return Display::Width(); }
int Screen::height() { return Display::Height(); }
bool Screen::fullScreen() { return RenderState::Current().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // Returns before anything is stored, so a refused call keeps the full-screen flag too.
  if (width < 1 || height < 1) {
    Log::Warning(fmt::format("Screen.SetResolution: {}x{} is not a resolution", width, height));
    return;
  }
  Display::SetSize(width, height);
  RenderState::Current().fullScreen = fullScreen;
}

int Screen::sleepTimeout() { return RenderState::Current().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { RenderState::Current().sleepTimeout = timeout; }

const std::vector<std::string>& QualitySettings::names() {
  return RenderState::Current().qualityNames;
}

int QualitySettings::GetQualityLevel() { return RenderState::Current().qualityLevel; }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  auto& state = RenderState::Current();
  // With six names, 9 becomes 5 and -3 becomes 0.
  state.qualityLevel = std::clamp(index, 0, static_cast<int>(state.qualityNames.size()) - 1);
}

} // namespace engine

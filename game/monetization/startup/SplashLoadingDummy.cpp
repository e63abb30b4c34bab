/*
 * Runs a routine that adds up game time as a fraction of LoadingDuration, shows it as a whole
 * percentage, and changes the scene once it reaches 1. The percentage is a timer: the load is
 * requested after it ends.
 */
#include "game/monetization/startup/SplashLoadingDummy.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

void SplashLoadingDummy::OnPolicyAccepted() { StartRoutine(LoadNextLevel()); }

engine::Routine SplashLoadingDummy::LoadNextLevel() {
  float t = 0;
  do {
    // With a duration of 7, a frame of 0.07 s adds 0.01. The test for 0 or less also avoids a
    // division by zero.
    t = LoadingDuration > 0 ? t + engine::Time::DeltaTime() / LoadingDuration : 1;
    // The last step can overshoot 1; the clamp keeps the text at 100%.
    const int shown = static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * 100));
    if (percentage) percentage->text = fmt::format("{}%", shown);
    // Waiting after the text is set leaves 100% up for a frame before the load.
    co_await engine::NextFrame();
  } while (t < 1);
  LoadScene();
}

void SplashLoadingDummy::LoadScene() {
  const int count = engine::SceneManager::sceneCountInBuildSettings();
  if (SceneToLoadIndex < 0 || SceneToLoadIndex >= count)
    return engine::Log::Error(
        fmt::format("SplashLoadingDummy: scene index {} is outside the build list (0 to {})",
                    SceneToLoadIndex, count - 1),
        this);
  if (SceneToLoadIndex == engine::SceneManager::GetActiveScene().buildIndex)
    return engine::Log::Error(
        fmt::format("SplashLoadingDummy: scene index {} is this scene; it is not loaded again",
                    SceneToLoadIndex),
        this);
  engine::SceneManager::LoadScene(SceneToLoadIndex);
}

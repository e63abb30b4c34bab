/*
 * Gives game code float readings of the current engine's time record, which is kept in doubles so
 * that long sums lose less precision. DeltaTime and GameTime switch to the fixed clock while a
 * fixed step runs, so the same game code works in both places. The setters refuse bad values with
 * an error line and leave the record as it was.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {
TimeState& State() { return Engine::Current().time(); }
} // namespace

float Time::DeltaTime() {
  auto& t = State();
  return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::TimeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) {
  // Zero passes: it is how game time is made to stand still.
  if (scale < 0) {
    Log::Error("Time scale cannot be negative; kept at its value");
    return;
  }
  State().timeScale = scale;
}
float Time::GameTime() {
  auto& t = State();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.gameTime);
}
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Engine::Current().RealTime()); }
float Time::FixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero is refused here as well, since a fixed step has to cover some time.
  if (seconds <= 0) {
    Log::Error("Fixed delta time must be positive; kept at its value");
    return;
  }
  State().fixedDeltaTime = seconds;
}
float Time::MaximumDeltaTime() { return static_cast<float>(State().maximumDeltaTime); }
int Time::FrameCount() { return State().frameCount; }
bool Time::InFixedStep() { return State().inFixedStep; }

} // namespace engine

#pragma once

namespace engine {

// Summed frame times fall just short of round figures (30 frames of 1/60 s add up to
// 0.49999999999999994), so time comparisons of waits, Invoke, delayed destroys and fixed steps
// allow this much.
inline constexpr double kTimeTolerance = 1e-9;

// The engine's clocks, as game code reads them. Game time is scaled and stands still at time
// scale 0; unscaled time adds up frame durations; real time comes from the engine's Clock.
class Time {
public:
  static float DeltaTime();         // scaled; equals FixedDeltaTime() inside fixed steps
  static float UnscaledDeltaTime(); // capped at MaximumDeltaTime()
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float GameTime();
  static float UnscaledTime();
  static float RealtimeSinceStartup();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float MaximumDeltaTime();
  static int FrameCount();
  static bool InFixedStep();
};

// The engine's time record; the static Time facade reads the current engine's.
struct TimeState {
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double gameTime = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  double fixedAccumulator = 0;
  double realStart = 0;
  int frameCount = 0;
  int fixedStepCount = 0;
  bool inFixedStep = false;
};

} // namespace engine

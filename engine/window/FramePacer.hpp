#pragma once

namespace engine {

// Keeps a windowed player to its target frame rate: how long to wait before the next frame
// starts, and how much real time the frame that starts covers. A frame that ran late is not
// made up for by rushing the next ones: the schedule starts again from it.
class FramePacer {
public:
  // `framesPerSecond` below 1 is the platform's default of 60.
  static double FrameTime(int framesPerSecond);

  // Seconds to wait at real time `now` before starting the next frame.
  double Wait(double now, int framesPerSecond) const;
  // Starts a frame at `now`; returns the real time since the last one (0 for the first).
  double Start(double now);
  // Forgets the last frame: the next one starts at once and covers no time since it (after the
  // game was in the background, the time away is no frame's time).
  void Restart() { last_ = -1; }

private:
  double last_ = -1;
};

} // namespace engine

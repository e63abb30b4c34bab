#pragma once
#include "app/autopilot/Autopilot.hpp"

#include <chrono>
#include <memory>

// One autoplay run of the player: the autopilot, its event lines on standard output, and the
// closing line with the levels played and the game and wall seconds they took.
class AutoplayRun {
public:
  explicit AutoplayRun(Autopilot::Options options);

  void BeforeFrame(double delta) { autopilot_.BeforeFrame(delta); }
  bool finished() const { return autopilot_.finished(); }
  // A line of the run's own (the progress saved), among the autopilot's.
  static void Say(const std::string& line);
  // Writes the closing lines; the exit code: 0 only when every level played completed.
  int Close(double gameSeconds, bool stopped);

private:
  Autopilot autopilot_;
  std::chrono::steady_clock::time_point started_;
};

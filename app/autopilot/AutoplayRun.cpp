/*
 * Runs the autopilot for one session: its event lines go to standard output through Say, and Close
 * turns its final state into closing lines and an exit code.
 */
#include "app/autopilot/AutoplayRun.hpp"

#include <cstdio>
#include <fmt/format.h>

AutoplayRun::AutoplayRun(Autopilot::Options options)
    : autopilot_(options, Say), started_(std::chrono::steady_clock::now()) {}

void AutoplayRun::Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Flushed line by line, so a reader on a pipe gets each event as it happens.
  std::fflush(stdout);
}

int AutoplayRun::Close(double gameSeconds, bool stopped) {
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started_;
  if (!autopilot_.stuckAt().empty())
    Say(autopilot_.stuckAt());
  else if (!autopilot_.finished())
    Say(stopped ? "stopped before the last level" : "the game quit before the last level");
  // The autoplay benchmark matches this wording to read the game seconds.
  Say(fmt::format("played {} levels in {:.1f} game seconds ({:.1f} wall seconds)",
                  autopilot_.levelsPlayed(), gameSeconds, wall.count()));
  return autopilot_.succeeded() ? 0 : 1;
}

/*
 * Times frames from the start of the previous one; a negative last_ means none has started yet.
 */
#include "engine/window/FramePacer.hpp"

#include <algorithm>

namespace engine {

double FramePacer::FrameTime(int framesPerSecond) {
  return 1.0 / (framesPerSecond >= 1 ? framesPerSecond : 60);
}

double FramePacer::Wait(double now, int framesPerSecond) const {
  if (last_ < 0) return 0;
  // At 50 frames per second, 0.005 s after a start, 0.015 s remain.
  return std::max(last_ + FrameTime(framesPerSecond) - now, 0.0);
}

double FramePacer::Start(double now) {
  double delta = last_ < 0 ? 0 : now - last_;
  last_ = now;
  return delta;
}

} // namespace engine

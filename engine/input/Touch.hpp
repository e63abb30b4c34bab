#pragma once
#include "engine/math/Types.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as sampled this frame. Positions are screen pixels with the origin at
// the bottom-left corner, y growing upwards; the delta is the movement since the last frame.
struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;

  bool released() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

} // namespace engine

#pragma once
#include "engine/math/Types.hpp"

namespace engine {

// A screen rectangle in pixels, origin at the top-left corner, y growing downwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Left and top edges inclusive, right and bottom exclusive, so two touching rectangles never
  // both claim a point on their shared edge.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

} // namespace engine

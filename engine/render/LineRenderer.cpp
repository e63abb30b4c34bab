/*
 * Stores the points of a line and the settings it is drawn with. Among the setters only
 * SetPositionCount changes how many points there are, so it comes first; SetPosition and
 * SetPositions write into points that already exist.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions_)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPositionCount(int count) {
  // Without the clamp, the cast would turn -1 into a huge size.
  positions_.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0, 0, 0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(fmt::format("SetPosition: index {} is outside the line's {} points", index,
                           positionCount()),
               this);
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0, 0, 0);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  // With 3 points held, a span of 5 fills all 3, and a span of 2 leaves the third as it was.
  size_t count = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), count, positions_.begin());
}

} // namespace engine

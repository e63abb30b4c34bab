#pragma once
#include "engine/render/Renderer.hpp"

#include <span>
#include <vector>

namespace engine {

// A line through a list of points (world or local space), with a width from start to end.
class LineRenderer : public Renderer {
public:
  static void Describe(TypeInfo<LineRenderer>& t);

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Keeps the first points; new points start at the origin.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is logged and ignored.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  // Sets the first points; the count stays (extra points are ignored).
  void SetPositions(std::span<const Vector3> positions);
  const std::vector<Vector3>& positions() const { return positions_; }

  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  // Tints of the material along the line, start to end.
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

private:
  std::vector<Vector3> positions_;
};

} // namespace engine

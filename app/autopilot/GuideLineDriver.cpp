#include "app/autopilot/GuideLineDriver.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float kLookAhead = 6;     // metres along the line to aim at
constexpr float kCornerSpeed = 7;   // m/s through a bend sharper than kSharpBend
constexpr float kSharpBend = 0.8f;  // radians
constexpr float kFullSteer = 0.35f; // radians of heading error that take full lock

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.z}; }

// The point `distance` metres along the line, measured from its point nearest `from`.
engine::Vector2 AlongLine(std::span<const engine::Vector3> line, engine::Vector2 from,
                          float distance) {
  engine::Vector2 previous = from;
  for (const engine::Vector3& point : line.subspan(1)) {
    const engine::Vector2 next = Flat(point);
    const float step = glm::length(next - previous);
    if (step >= distance) return previous + (next - previous) * (distance / step);
    distance -= step;
    previous = next;
  }
  return previous;
}

// The heading change at the first corner of the line within `reach` metres, in radians.
float BendAhead(std::span<const engine::Vector3> line, float reach) {
  float travelled = 0;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    const engine::Vector2 in = Flat(line[i]) - Flat(line[i - 1]);
    const engine::Vector2 out = Flat(line[i + 1]) - Flat(line[i]);
    travelled += glm::length(in);
    if (travelled > reach) break;
    if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
    const float cosine = glm::dot(glm::normalize(in), glm::normalize(out));
    const float bend = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    if (bend > kSharpBend) return bend;
  }
  return 0;
}

// Signed angle from `heading` to `towards` on the ground, positive to the right.
float HeadingError(engine::Vector2 heading, engine::Vector2 towards) {
  const float cross = heading.x * towards.y - heading.y * towards.x;
  return -std::atan2(cross, glm::dot(heading, towards));
}

} // namespace

DriveCommand GuideLineDriver::Drive(const DriveView& view) {
  if (view.guide.size() < 2) return {1, 0};
  const engine::Vector2 here = Flat(view.position);
  const engine::Vector2 aim = AlongLine(view.guide, here, kLookAhead) - here;
  engine::Vector2 heading = Flat(view.forward);
  if (glm::length(aim) < 1e-3f || glm::length(heading) < 1e-3f) return {1, 0};
  heading = glm::normalize(heading);
  const float error = HeadingError(heading, glm::normalize(aim));
  const float steer = std::clamp(error / kFullSteer, -1.0f, 1.0f);
  // A goal behind: back up with the wheels turned the other way, so the nose swings round.
  if (std::abs(error) > 2.2f) return {-1, -steer};
  const float speedLimit = BendAhead(view.guide, 4 * view.speed + 5) > 0 ? kCornerSpeed : 1e9f;
  if (view.speed > speedLimit) return {-1, steer};
  return {1, steer};
}

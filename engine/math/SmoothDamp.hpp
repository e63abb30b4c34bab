#pragma once

// The parts of the smooth-damp step that do not depend on the value type.
namespace engine::detail {

struct SmoothDampSpring {
  float smoothTime; // raised to at least 0.0001
  float omega;      // 2 / smoothTime
  float decay;      // 1 / (1 + x + 0.48 x^2 + 0.235 x^3), x = omega * deltaTime
};

SmoothDampSpring MakeSmoothDampSpring(float smoothTime, float deltaTime);

} // namespace engine::detail

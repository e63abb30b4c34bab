#pragma once

// GLM is configured once for the whole build by the engine_math target (see its CMakeLists.txt):
// silent warnings so -Werror passes, and zero/identity default construction so a declared but
// unassigned Vector3 or Quaternion reads as zero or identity, as game code expects.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
// r, g, b, a in 0..1.
using Color = glm::vec4;
using Matrix4x4 = glm::mat4;

} // namespace engine

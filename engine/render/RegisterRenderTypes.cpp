/*
 * Ties each render component to a fixed name in the type registry; data refers to the type by that
 * string, so changing one breaks data that uses it.
 */
#include "engine/render/RegisterRenderTypes.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void RegisterRenderTypes() {
  RegisterType<Camera>("Camera");
  RegisterType<Light>("Light");
  RegisterType<MeshRenderer>("MeshRenderer");
  RegisterType<MeshFilter>("MeshFilter");
  RegisterType<LineRenderer>("LineRenderer");
  RegisterType<ParticleSystem>("ParticleSystem");
}

} // namespace engine

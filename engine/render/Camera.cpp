/*
 * Searches the scene for cameras on each call and keeps the enabled ones; no result is stored, so
 * a camera switched on or off counts from the next call.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/Objects.hpp"

#include <algorithm>

namespace engine {

std::vector<Camera*> Camera::allCameras() {
  auto cameras = FindObjectsByType<Camera>();
  std::erase_if(cameras, [](Camera* camera) { return !camera->enabled(); });
  std::ranges::stable_sort(cameras, {}, [](Camera* camera) { return camera->depth; });
  return cameras;
}

Camera* Camera::main() {
  for (Camera* camera : FindObjectsByType<Camera>())
    if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

} // namespace engine

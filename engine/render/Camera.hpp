#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <vector>

namespace engine {

// A view of the scene (headless: its settings only). Cameras draw in order of depth, lowest
// first.
class Camera : public Behaviour {
public:
  static void Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth);
  }

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // The enabled cameras on active objects, by depth (ties in creation order).
  static std::vector<Camera*> allCameras();

  // A far plane not beyond the near plane (a view distance of 0) leaves no view volume: the
  // camera sees nothing, and drawing skips it instead of building a degenerate projection.
  bool HasViewVolume() const { return farClipPlane > nearClipPlane; }

  float fieldOfView = 60; // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
};

} // namespace engine

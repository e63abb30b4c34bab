#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

#include <vector>

namespace engine {

// What a camera clears before it draws (scene data stores the number).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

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
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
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
  // The part of the screen it draws into, as fractions: x, y (from the bottom-left), width,
  // height. A minimap camera draws into a corner over the main view; the desktop renderer draws
  // a camera that clears its own picture over at most a quarter of the screen at half that
  // resolution, scaled into place.
  Vector4 rect{0, 0, 1, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  int cullingMask = -1; // the layers it sees, one bit per layer
};

} // namespace engine

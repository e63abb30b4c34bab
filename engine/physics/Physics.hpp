#pragma once
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody() const;
  // The hit rigid body's transform, or the collider's when it is static.
  Transform* transform() const;
};

// World queries and settings of the current engine's physics world. Queries see the colliders as
// they stand when called: objects made or moved since the last fixed step are brought in first.
class Physics {
public:
  // Every layer but "Ignore Raycast" (layer 2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = ~0;

  // The nearest collider along the ray within maxDistance whose object's layer is in layerMask.
  // A ray that starts inside a collider does not report that collider.
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void SetGravity(const Vector3& gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The world triangles of every static solid collider whose object's layer is in layerMask:
  // what a navigation mesh is built from. Appends to the two lists.
  static void CollectStaticGeometry(int layerMask, std::vector<Vector3>& vertices,
                                    std::vector<int>& triangles);
};

} // namespace engine

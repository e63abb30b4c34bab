#pragma once

namespace engine {

class Collider;
class GameObject;
struct Collision;

// Contact reports for engine modules (physics): each call reaches every enabled behaviour of
// the object that is awake and active, with exceptions contained and logged per behaviour.
struct Hooks {
  static void TriggerEnter(GameObject& object, Collider& other);
  static void TriggerStay(GameObject& object, Collider& other);
  static void TriggerExit(GameObject& object, Collider& other);
  static void CollisionEnter(GameObject& object, const Collision& collision);
  static void CollisionStay(GameObject& object, const Collision& collision);
  static void CollisionExit(GameObject& object, const Collision& collision);
};

} // namespace engine

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Signal.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

class CapsuleCollider;
class Rigidbody;

// The stock walking character: an upright capsule on a rigid body of its object that walks
// toward its move input (relative to the follow camera's heading when there is one), turns to
// face where it goes, jumps from the ground and keeps the camera behind it. Whatever drives it
// (an on-screen joystick, keys, a script) writes `move`, `jump` and `sprint`; each stride walked
// on the ground raises `footstep`. Its trigger contacts come through the usual hooks, so a
// derived class adds its handlers there.
class ThirdPersonCharacter : public Behaviour {
public:
  static void Describe(TypeInfo<ThirdPersonCharacter>& t) {
    t.Field("moveSpeed", &ThirdPersonCharacter::moveSpeed)
        .Field("sprintSpeed", &ThirdPersonCharacter::sprintSpeed)
        .Field("speedChangeRate", &ThirdPersonCharacter::speedChangeRate)
        .Field("turnSmoothTime", &ThirdPersonCharacter::turnSmoothTime)
        .Field("jumpHeight", &ThirdPersonCharacter::jumpHeight)
        .Field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance)
        .Field("groundLayers", &ThirdPersonCharacter::groundLayers)
        .Field("followCamera", &ThirdPersonCharacter::followCamera)
        .Field("cameraOffset", &ThirdPersonCharacter::cameraOffset)
        .Field("cameraSmoothTime", &ThirdPersonCharacter::cameraSmoothTime)
        .Field("strideLength", &ThirdPersonCharacter::strideLength);
  }

  bool isGrounded() const { return grounded_; }
  // Ground speed (m/s) as last set.
  float speed() const { return speed_; }

  // Input: x to the right, y forward, length up to 1; jump and sprint while held.
  Vector2 move{0, 0};
  bool jump = false;
  bool sprint = false;

  float moveSpeed = 2;        // m/s
  float sprintSpeed = 5.3f;   // m/s
  float speedChangeRate = 10; // how quickly the speed follows the input, per second
  float turnSmoothTime = 0.12f;
  float jumpHeight = 1.2f;           // m
  float groundCheckDistance = 0.15f; // below the capsule's bottom
  int groundLayers = ~0;
  Ref<Transform> followCamera;          // moved behind the character late in each frame
  Vector3 cameraOffset{0, 2.5f, -4.5f}; // behind and above, in the character's heading
  float cameraSmoothTime = 0.15f;
  float strideLength = 0.8f; // m per footstep
  Signal<> footstep;

protected:
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

private:
  bool CheckGround() const;
  float Heading() const;
  void Walk(float dt, const Vector3& input);
  void CountSteps(float dt);

  Rigidbody* body_ = nullptr;
  CapsuleCollider* capsule_ = nullptr;
  bool grounded_ = false;
  float speed_ = 0;
  float yaw_ = 0;
  float yawVelocity_ = 0;
  float walked_ = 0; // since the last footstep
  Vector3 cameraVelocity_{0, 0, 0};
};

} // namespace engine

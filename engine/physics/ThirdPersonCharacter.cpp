/*
 * Sets a rigid body's velocity and rotation on each fixed step to walk, turn and jump, then eases
 * a camera after it late in the frame. The ground check runs first because both walking and step
 * counting read its result, and step counting uses the speed that walking has just set. The yaw
 * found while walking also places the camera, whose own heading in turn decides what forward input
 * means.
 */
#include "engine/physics/ThirdPersonCharacter.hpp"

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
// A jump starts only from the ground and not while still rising from the last one.
constexpr float kMaxTakeoffRise = 0.1f;
} // namespace

void ThirdPersonCharacter::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) body_ = &gameObject().AddComponent<Rigidbody>();
  // Upright: the character turns itself, the physics only moves it.
  body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
  for (auto* capsule : gameObject().GetComponents<CapsuleCollider>())
    if (!capsule->isTrigger()) {
      capsule_ = capsule;
      break;
    }
  if (!capsule_) {
    capsule_ = &gameObject().AddComponent<CapsuleCollider>();
    capsule_->radius = 0.3f;
    capsule_->height = 1.8f;
    // Half the height of 1.8, so the capsule's bottom sits at the object's origin.
    capsule_->center = Vector3(0, 0.9f, 0);
  }
  // It walks at the speed it sets: the ground must not drag at its feet.
  capsule_->friction = 0;
  capsule_->ShapeChanged();
}

void ThirdPersonCharacter::FixedUpdate() {
  float dt = Time::DeltaTime();
  grounded_ = CheckGround();
  Vector3 input(move.x, 0, move.y);
  // Only longer input is shortened: (1, 1) becomes about (0.71, 0.71), while a half-pushed stick
  // still walks at half speed.
  if (glm::length(input) > 1) input = glm::normalize(input);
  Walk(dt, input);
  CountSteps(dt);
}

bool ThirdPersonCharacter::CheckGround() const {
  Transform& t = transform();
  Vector3 centre = t.TransformPoint(capsule_->center);
  float half = 0.5f * capsule_->height * std::abs(t.lossyScale().y);
  PhysicsWorld::RayQuery down{centre,       -t.up(), half + groundCheckDistance,
                              groundLayers, false,   body_};
  return PhysicsWorld::Current().Raycast(down, nullptr);
}

float ThirdPersonCharacter::Heading() const {
  Transform* camera = followCamera.Get();
  return camera ? camera->eulerAngles().y : 0;
}

void ThirdPersonCharacter::Walk(float dt, const Vector3& input) {
  Vector3 velocity = body_->velocity();
  Vector3 ground(velocity.x, 0, velocity.z);
  float target = (sprint ? sprintSpeed : moveSpeed) * glm::length(input);
  // Starts from the body's real ground speed, so a collision that slowed it counts. At a rate of
  // 10 and a 0.02 s step, a fifth of the gap closes.
  speed_ = Mathf::Lerp(glm::length(ground), target, dt * speedChangeRate);

  // Without input the body keeps its course while it slows down.
  Vector3 direction = Vec::Normalized(ground);
  if (glm::length(input) > 1e-3f) {
    float wanted = std::atan2(input.x, input.z) * Mathf::Rad2Deg + Heading();
    yaw_ = transform().eulerAngles().y;
    yaw_ = Mathf::SmoothDampAngle(yaw_, wanted, yawVelocity_, turnSmoothTime, kNoSpeedLimit, dt);
    body_->SetRotation(Quat::Euler(0, yaw_, 0));
    direction = Quat::Rotate(Quat::Euler(0, wanted, 0), Vec::Forward);
  }
  float rise = velocity.y;
  // The ground ray reaches below the feet and still hits just after takeoff, so a held jump would
  // fire again without the rise test.
  if (jump && grounded_ && rise <= kMaxTakeoffRise)
    rise = std::sqrt(2 * jumpHeight * std::abs(PhysicsWorld::Current().gravity().y));
  Vector3 walk = direction * speed_;
  body_->SetVelocity(Vector3(walk.x, rise, walk.z));
}

void ThirdPersonCharacter::CountSteps(float dt) {
  if (!grounded_) return;
  walked_ += speed_ * dt;
  // The remainder carries over, and a stride of zero must not enter the loop, which would never
  // end.
  while (strideLength > 0 && walked_ >= strideLength) {
    walked_ -= strideLength;
    footstep.Emit();
  }
}

void ThirdPersonCharacter::LateUpdate() {
  Transform* camera = followCamera.Get();
  if (!camera) return;
  Transform& self = transform();
  Vector3 wanted = self.position() + Quat::Rotate(Quat::Euler(0, yaw_, 0), cameraOffset);
  camera->SetPosition(Vec::SmoothDamp(camera->position(), wanted, cameraVelocity_, cameraSmoothTime,
                                      kNoSpeedLimit, Time::DeltaTime()));
  camera->LookAt(self.TransformPoint(capsule_->center));
}

} // namespace engine

/*
 * Moves a chase camera rig behind a target vehicle. Drags and collisions only change stored
 * values; Update smooths the orbit and the field of view, and LateUpdate works out the pose from
 * them. Each follow step goes back to the rotation saved before the last offsets, damps from
 * there, saves the result and adds the offsets anew. The collision shake stays apart from this, on
 * the pivot. SetTarget resets the state and runs one step at once, so the rig is placed without
 * waiting for LateUpdate.
 */
#include "game/vehicles/CarCamera.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "game/vehicles/CarController.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Mathf::Lerp;

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
// The yaw smoothing while the player holds the orbit off its rest position.
constexpr float kOrbitSmoothTime = 0.025f;
// Above this speed (km/h) the orbit eases back to rest.
constexpr float kOrbitReturnSpeed = 2;

// The velocity carries over from call to call, so each axis needs a variable of its own.
float SmoothAngle(float current, float target, float& velocity, float smoothTime) {
  return engine::Mathf::SmoothDampAngle(current, target, velocity, smoothTime, kNoSpeedLimit,
                                        engine::Time::DeltaTime());
}

} // namespace

void CarCamera::SetTarget(engine::Ref<CarController> vehicle,
                          engine::Ref<VehicleCameraPreset> preset) {
  // With an empty vehicle the old targetVehicle stays stored, but LateUpdate stops at this flag.
  hasTarget = bool(vehicle);
  if (!hasTarget) return;
  camPreset = preset;
  targetVehicle = vehicle;
  // The reset reads targetVehicle and camPreset, so both are set before it; the follow step then
  // uses the distances and rest angles it loads.
  ResetCamera();
  FollowStep();
  // The next follow step starts from the vehicle's orientation.
  TPSLastRotation = vehicle->transform().rotation();
}

void CarCamera::RemoveTarget() {
  targetVehicle.Reset();
  hasTarget = false;
}

void CarCamera::OnDrag(float x, float y) {
  isDragging = true;
  orbitResetTimer = 0;
  // At the default gain of 100, a drag of 50 pixels turns the orbit by 5 degrees.
  orbitX += orbitXSpeed * x / 1000;
  orbitY -= orbitYSpeed * y / 1000;
}

void CarCamera::OnDragUp() { isDragging = false; }

void CarCamera::Collision(const engine::Collision& collision) {
  engine::Vector3 relative = collision.relativeVelocity;
  const engine::Vector3 normal = collision.GetContact(0).normal;
  // Only what hits the rig's sides counts; a hit straight along its up axis does not shake it.
  relative *= 1 - std::abs(engine::Vec::Dot(transform().up(), normal));
  // Keeps the part of the speed that runs along the contact normal: against a side of the rig, 10
  // m/s head-on counts as 10, and at 60 degrees from the normal as 5.
  const float impact = engine::Vec::Magnitude(relative) *
                       std::abs(engine::Vec::Dot(normal, engine::Vec::Normalized(relative)));
  if (impact < 5) return;
  // In the rig's axes, because the pivot applies it as a local offset. A relative speed of 30
  // gives length 1, which moves the offset by 5 units. Repeated hits add up in collisionPos, while
  // collisionRot is replaced.
  collisionDirection = transform().InverseTransformDirection(relative) / 30.0f;
  const engine::Vector3& d = collisionDirection;
  collisionPos -= d * 5.0f;
  collisionRot = engine::Quat::Euler(d.z * -10, d.y * -10, d.x * -10);
  if (missingCamera_.Check(bool(actualCamera), *this))
    targetFieldOfView = actualCamera->fieldOfView -
                        std::min(15.0f, engine::Vec::Magnitude(collision.relativeVelocity));
}

void CarCamera::Update() {
  OrbitInputs();
  FieldOfView();
}

void CarCamera::LateUpdate() {
  if (!hasTarget) return;
  // A followed vehicle destroyed meanwhile: the rig stays where it is until the next SetTarget.
  if (!targetVehicle) {
    hasTarget = lostTarget_.Check(false, *this);
    return;
  }
  // Eases the raw orbit angles; the smoothed ones follow in the next Update.
  if (useOrbitInTPSCameraMode) OrbitReturn();
  FollowStep();
}

void CarCamera::OrbitInputs() {
  const float dt = engine::Time::DeltaTime();
  // Limits the raw angle, so a drag past the end builds up no hidden travel that would have to be
  // dragged back.
  orbitY = engine::Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
  // With the default orbitSmooth of 40, a frame of 1/60 s closes two thirds of the gap.
  orbitX_Smoothed = Lerp(orbitX_Smoothed, orbitX, dt * orbitSmooth);
  orbitY_Smoothed = Lerp(orbitY_Smoothed, orbitY, dt * orbitSmooth);
}

void CarCamera::FieldOfView() {
  if (missingCamera_.Check(bool(actualCamera), *this))
    actualCamera->fieldOfView =
        Lerp(actualCamera->fieldOfView, targetFieldOfView, engine::Time::DeltaTime() * 5);
  // A speed of 50 m/s gives 0.5; from 100 m/s on it stays at 1.
  if (TPSDynamic && targetVehicle)
    TPSDynamicInput = std::min(1.0f, engine::Vec::Magnitude(targetVehicle->localVelocity()) / 100);
}

// Never snaps: orbitX only comes closer to 0, so the reverse turn stays off until a new target.
void CarCamera::OrbitReturn() {
  if (targetVehicle->speed <= kOrbitReturnSpeed || isDragging) return;
  const float dt = engine::Time::DeltaTime();
  orbitX = Lerp(orbitX, 0, dt * 0.5f);
  orbitY = Lerp(orbitY, defaultOrbitY, dt * 0.5f);
}

void CarCamera::FollowStep() {
  engine::Transform& rig = transform();
  // Undo last frame's final offset rotation.
  rig.SetRotation(TPSLastRotation);
  TPSLastRotation = rig.rotation();
  const engine::Quaternion rotation = FollowRotation();
  const engine::Vector3 position = FollowPosition(rotation);
  // A paused game keeps the rig where it is.
  if (engine::Time::TimeScale() > 0) {
    rig.SetRotation(rotation);
    rig.SetPosition(position);
  }
  EaseCollisionOffsets();
  // Written anew in each step, so the narrower view set by a collision lasts only until the next
  // one. With the default limits, a speed ratio of 0.5 gives 50 degrees.
  targetFieldOfView = Lerp(TPSMinimumFOV, TPSMaximumFOV, std::abs(targetVehicle->SpeedRatio()));
  ApplyOffsetRotation();
}

engine::Quaternion CarCamera::FollowRotation() {
  const CarController& vehicle = *targetVehicle;
  // Copied only when the vehicle's value changes; lastDirection remembers what was seen last.
  if (vehicle.direction != lastDirection) direction = vehicle.direction;
  lastDirection = vehicle.direction;
  const bool lookBack = lookBackNow || (TPSAutoReverse && direction != 1);
  const float reverseOffset = lookBack ? 180.0f : 0.0f;
  // Looking back sets the smoothing time to 0, where the default damping of 0.7 gives 0.3 s.
  const float smoothTime = lookBackNow ? 0.0f : 1 - TPSRotationDamping;

  const engine::Vector3 rigAngles = transform().eulerAngles();
  const engine::Vector3 bodyAngles = vehicle.transform().eulerAngles();
  float pitch = 0;
  // Seen from the front, the vehicle's pitch is reversed, hence the changed sign when looking
  // back.
  if (TPSLockX)
    pitch =
        SmoothAngle(rigAngles.x, lookBack ? -bodyAngles.x : bodyAngles.x, xVelocity, smoothTime);
  // Any orbitY other than 0 overrides the damped pitch, which is still computed above and keeps
  // xVelocity current.
  if (useOrbitInTPSCameraMode && orbitY != 0) pitch = orbitY_Smoothed;
  const float yaw = Yaw(rigAngles.y, bodyAngles.y, reverseOffset, smoothTime);
  const float roll = TPSLockZ ? SmoothAngle(rigAngles.z, bodyAngles.z, zVelocity, smoothTime) : 0;
  return engine::Quat::Euler(pitch, yaw, roll);
}

engine::Vector3 CarCamera::FollowPosition(const engine::Quaternion& rotation) const {
  const engine::Transform& body = targetVehicle->transform();
  // Adds three offsets in different axes: the distance along the view, TPSOffset in the vehicle's
  // axes and the height along world up. With the defaults, an unturned vehicle and a zero
  // rotation, the rig sits at (0, 2, -5.8) from the body.
  engine::Vector3 position =
      body.position() + engine::Quat::Rotate(rotation, {0, 0, -(TPSDistance + zoomScroll)}) +
      engine::Quat::Rotate(body.rotation(), TPSOffset) + engine::Vector3(0, TPSHeight, 0);
  if (TPSDynamic) {
    // At full input the rig moves 1 unit forward along the view and half a unit down.
    position += engine::Quat::Rotate(rotation, {0, 0, TPSDynamicInput});
    position -= engine::Vector3(0, TPSDynamicInput * 0.5f, 0);
  }
  return position;
}

void CarCamera::EaseCollisionOffsets() {
  const float dt = engine::Time::DeltaTime();
  if (dt != 0) {
    collisionPos = engine::Vec::Lerp(collisionPos, engine::Vec::Zero, dt * 5);
    collisionRot = engine::Quat::Lerp(collisionRot, engine::Quat::Identity(), dt * 5);
  }
  if (!missingPivot_.Check(bool(pivot), *this)) return;
  engine::Transform& offsets = pivot->transform();
  // The pivot chases offsets that are themselves fading, at twice their rate, so a shake swells
  // over a few frames instead of jumping.
  offsets.SetLocalPosition(engine::Vec::Lerp(offsets.localPosition(), collisionPos, dt * 10));
  offsets.SetLocalRotation(engine::Quat::Lerp(offsets.localRotation(), collisionRot, dt * 10));
}

// The final offset rotation: the extra pitch, and TPSYaw about the local z axis with the lean,
// which grows with the square of a sideways slide up to 1 m/s and linearly beyond.
void CarCamera::ApplyOffsetRotation() {
  engine::Transform& rig = transform();
  const float slide = targetVehicle->localVelocity().x;
  // With the defaults, a slide of 5 m/s gives 15 × (1 × 5 / -250) × 1.5 = -0.45 degrees.
  TPSTiltAngle = TPSTiltMaximum *
                 (engine::Mathf::Clamp(slide, -1.0f, 1.0f) * std::abs(slide) / -250) *
                 TPSTiltMultiplier;
  // Saved before the offsets go on; saved after them, the default TPSPitch of 10 degrees would
  // pile up with each step.
  TPSLastRotation = rig.rotation();
  rig.SetRotation(rig.rotation() * engine::Quat::Euler(TPSPitch, 0, TPSYaw + TPSTiltAngle));
  if (TPSDynamic)
    rig.SetRotation(rig.rotation() * engine::Quat::Euler(TPSDynamicInput * -10, 0, 0));
}

// Chooses what the yaw turns towards. Without the orbit it is the vehicle's heading plus the
// reverse turn, or a fixed 0 when unlocked. With the orbit but unlocked, it is the orbit angle
// around targetYaw, the heading at the last reset. With both, an orbitX other than 0 turns around
// the vehicle and leaves out the reverse turn; only at exactly 0 do the reverse turn and the
// slower smoothing apply. The damped cases share yVelocity, so a change of case carries the
// turning speed along.
float CarCamera::Yaw(float current, float vehicleYaw, float reverseOffset, float smoothTime) {
  if (!useOrbitInTPSCameraMode)
    return TPSLockY ? SmoothAngle(current, vehicleYaw + reverseOffset, yVelocity, smoothTime) : 0;
  if (!TPSLockY)
    return SmoothAngle(current, targetYaw + orbitX_Smoothed, yVelocity, kOrbitSmoothTime);
  if (orbitX != 0)
    return SmoothAngle(current, vehicleYaw + orbitX_Smoothed, yVelocity, kOrbitSmoothTime);
  return SmoothAngle(current, vehicleYaw + reverseOffset, yVelocity, smoothTime);
}

void CarCamera::ResetCamera() {
  targetYaw = targetVehicle->transform().eulerAngles().y;
  orbitX = orbitX_Smoothed = 0;
  TPSTiltAngle = 0;
  orbitY = orbitY_Smoothed = defaultOrbitY;
  collisionPos = engine::Vec::Zero;
  collisionRot = engine::Quat::Identity();
  if (missingCamera_.Check(bool(actualCamera), *this)) {
    actualCamera->transform().SetLocalPosition(engine::Vec::Zero);
    actualCamera->transform().SetLocalRotation(engine::Quat::Identity());
  }
  if (missingPivot_.Check(bool(pivot), *this)) {
    // Puts the pivot at the cleared offsets at once, so a shake from the previous target does not
    // carry over.
    pivot->transform().SetLocalPosition(collisionPos);
    pivot->transform().SetLocalRotation(collisionRot);
  }
  if (actualCamera) actualCamera->orthographic = false;
  targetFieldOfView = TPSMinimumFOV;
  // Without a preset the present values stay, including those an earlier preset loaded.
  if (camPreset) {
    TPSDistance = camPreset->TPSDistance;
    TPSHeight = camPreset->TPSHeight;
    TPSOffset = camPreset->TPSOffset;
    TPSPitch = camPreset->TPSPitch;
    defaultOrbitY = camPreset->DefaultOrbitY;
    minOrbitY = camPreset->MinOrbitY;
    maxOrbitY = camPreset->MaxOrbitY;
  }
  // orbitY_Smoothed keeps the rig's own rest value and eases to the preset's from there.
  orbitX = 0;
  orbitY = defaultOrbitY;
}

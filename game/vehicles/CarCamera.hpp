#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Camera.hpp"
#include "game/vehicles/MissingReference.hpp"
#include "game/vehicles/VehicleCameraPreset.hpp"

class CarController;

// The chase camera rig of the gameplay scene. It follows the vehicle that last handed itself over
// from behind and above, with angle smoothing per axis; turns round while the vehicle reverses,
// widens its view with speed, leans into slides, and orbits when the player drags on the touch
// field, easing back by itself at speed. The rig takes the follow pose, the pivot below it the
// collision offsets, and the camera below the pivot sits at the pivot's origin. Degrees
// throughout; speeds in km/h, velocities in m/s.
class CarCamera : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<CarCamera>& t) {
    t.Field("actualCamera", &CarCamera::actualCamera)
        .Field("pivot", &CarCamera::pivot)
        .Field("TPSLockX", &CarCamera::TPSLockX)
        .Field("TPSLockY", &CarCamera::TPSLockY)
        .Field("TPSLockZ", &CarCamera::TPSLockZ)
        .Field("TPSDynamic", &CarCamera::TPSDynamic)
        .Field("useOrbitInTPSCameraMode", &CarCamera::useOrbitInTPSCameraMode)
        .Field("TPSDistance", &CarCamera::TPSDistance)
        .Field("TPSHeight", &CarCamera::TPSHeight)
        .Field("TPSRotationDamping", &CarCamera::TPSRotationDamping)
        .Field("TPSTiltMaximum", &CarCamera::TPSTiltMaximum)
        .Field("TPSTiltMultiplier", &CarCamera::TPSTiltMultiplier)
        .Field("TPSYaw", &CarCamera::TPSYaw)
        .Field("TPSPitch", &CarCamera::TPSPitch)
        .Field("TPSAutoReverse", &CarCamera::TPSAutoReverse)
        .Field("TPSOffset", &CarCamera::TPSOffset)
        .Field("TPSMinimumFOV", &CarCamera::TPSMinimumFOV)
        .Field("TPSMaximumFOV", &CarCamera::TPSMaximumFOV)
        .Field("zoomScroll", &CarCamera::zoomScroll)
        .Field("defaultOrbitY", &CarCamera::defaultOrbitY)
        .Field("minOrbitY", &CarCamera::minOrbitY)
        .Field("maxOrbitY", &CarCamera::maxOrbitY)
        .Field("orbitXSpeed", &CarCamera::orbitXSpeed)
        .Field("orbitYSpeed", &CarCamera::orbitYSpeed)
        .Field("orbitSmooth", &CarCamera::orbitSmooth)
        .Field("orbitReset", &CarCamera::orbitReset)
        .Field("lookBackNow", &CarCamera::lookBackNow);
  }

  // Follows the vehicle from now on, framed by the preset when one is given. Without a vehicle
  // the rig only notes that it has none.
  void SetTarget(engine::Ref<CarController> vehicle, engine::Ref<VehicleCameraPreset> preset);
  void RemoveTarget();
  // A drag of (x, y) pixels: turns the orbit by the drag gains.
  void OnDrag(float x, float y);
  void OnDragUp();
  // A collision shake of the pivot, eased back by the follow step.
  void Collision(const engine::Collision& collision);

  engine::Ref<CarController> targetVehicle;
  engine::Ref<engine::Camera> actualCamera; // scene data: the camera below the pivot
  engine::Ref<engine::GameObject> pivot;    // scene data: carries the collision offsets
  bool hasTarget = false;
  bool TPSLockX = true; // pitch follows the vehicle
  bool TPSLockY = true; // yaw follows the vehicle
  bool TPSLockZ = true; // roll follows the vehicle
  bool TPSDynamic = false;
  bool useOrbitInTPSCameraMode = true;
  int direction = 1;
  int lastDirection = 1;
  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSRotationDamping = 0.7f; // the angle smoothing time is 1 minus this
  float TPSTiltMaximum = 15;
  float TPSTiltMultiplier = 1.5f;
  float TPSYaw = 0; // turns the final offset rotation about its z axis, with the tilt
  float TPSPitch = 10;
  bool TPSAutoReverse = true;
  engine::Vector3 TPSOffset{0, 0, 0.2f}; // in the vehicle's axes
  engine::Quaternion TPSLastRotation{1, 0, 0, 0};
  float TPSTiltAngle = 0;
  float TPSDynamicInput = 0;
  float targetFieldOfView = 60;
  float TPSMinimumFOV = 40;
  float TPSMaximumFOV = 60;
  float zoomScroll = 0;
  float xVelocity = 0;
  float yVelocity = 0;
  float zVelocity = 0;
  engine::Vector3 collisionDirection{0, 0, 0};
  engine::Vector3 collisionPos{0, 0, 0};
  engine::Quaternion collisionRot{1, 0, 0, 0};
  float orbitX = 0;
  float orbitY = 0;
  float orbitX_Smoothed = 0;
  float orbitY_Smoothed = 0;
  float defaultOrbitY = 70;
  float minOrbitY = -15;
  float maxOrbitY = 70;
  float orbitXSpeed = 100; // thousandths of a degree per pixel
  float orbitYSpeed = 100;
  float orbitSmooth = 40; // per second
  bool orbitReset = false;
  float orbitResetTimer = 0;
  float oldOrbitX = 0;
  float oldOrbitY = 0;
  bool lookBackNow = false;
  float targetYaw = 0;
  engine::Ref<VehicleCameraPreset> camPreset;
  bool isDragging = false;

protected:
  void Update() override;
  // After all per-frame updates, so the rig sees where the vehicle ended up in this frame.
  void LateUpdate() override;

private:
  void OrbitInputs();
  void FieldOfView();
  void OrbitReturn();
  void FollowStep();
  engine::Quaternion FollowRotation();
  engine::Vector3 FollowPosition(const engine::Quaternion& rotation) const;
  void EaseCollisionOffsets();
  void ApplyOffsetRotation();
  float Yaw(float current, float vehicleYaw, float reverseOffset, float smoothTime);
  void ResetCamera();

  MissingReference missingCamera_{"camera (actualCamera)"};
  MissingReference missingPivot_{"pivot"};
  MissingReference lostTarget_{"followed vehicle (it was destroyed)"};
};

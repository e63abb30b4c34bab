#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/WheelCollider.hpp"

class CarController;

// One wheel of a vehicle: passes the drive model's torques and steering on to its wheel collider
// and lays the visual wheel on the collider's pose. Its ability flags decide which forces it takes.
class CarWheels : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<CarWheels>& t) {
    t.Field("wheelCollider", &CarWheels::wheelCollider)
        .Field("canPower", &CarWheels::canPower)
        .Field("canSteer", &CarWheels::canSteer)
        .Field("canBrake", &CarWheels::canBrake)
        .Field("canHandbrake", &CarWheels::canHandbrake);
  }

  // Also gives the wheel a fifteenth of the vehicle's mass as its own.
  void Initialize(CarController& controller, engine::Ref<engine::Transform> model);
  // Sent as 0 above the vehicle's maximum speed, and when it is 1 or less in size.
  void ApplyMotorTorque(float torque);
  // Degrees: steerInput x angle.
  void ApplySteering(float steerInput, float angle);
  // Sent as 0 when it is 1 or less in size.
  void ApplyBrakeTorque(float torque);
  // The collider's pose onto the visual wheel: rotation first, then position.
  void AlignWheel();

  engine::Ref<engine::WheelCollider> wheelCollider; // scene data
  engine::Ref<CarController> carController;
  engine::Ref<engine::Transform> wheelModel;
  bool canPower = false;     // scene data
  bool canSteer = false;     // scene data
  bool canBrake = false;     // scene data
  bool canHandbrake = false; // scene data; no control pulls a handbrake
  engine::Vector3 wheelPos{0, 0, 0};
  engine::Quaternion wheelRot{1, 0, 0, 0};

protected:
  // A wheel switched on or off drops whatever it was sent.
  void OnEnable() override { Release(); }
  void OnDisable() override { Release(); }

private:
  bool CheckOvertorque() const;
  void Release();
};

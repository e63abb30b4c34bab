/*
 * Wheels hold no drive logic of their own: the controller calls Initialize once, then sends
 * torques and steering in each physics step and has the model aligned last.
 */
#include "game/vehicles/CarWheels.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "game/vehicles/CarController.hpp"

#include <cmath>

void CarWheels::Initialize(CarController& controller, engine::Ref<engine::Transform> model) {
  carController = controller;
  wheelModel = model;
  // Reads the controller's body, so that must already be fetched.
  wheelCollider->mass = controller.rigid->mass() / 15;
}

void CarWheels::ApplyMotorTorque(float torque) {
  // The limit is strict: at exactly maxSpeed torque still passes. It cuts reverse torque too, as
  // speed is unsigned.
  wheelCollider->motorTorque = !CheckOvertorque() && std::abs(torque) > 1 ? torque : 0;
}

void CarWheels::ApplySteering(float steerInput, float angle) {
  wheelCollider->steerAngle = steerInput * angle;
}

void CarWheels::ApplyBrakeTorque(float torque) {
  wheelCollider->brakeTorque = std::abs(torque) > 1 ? torque : 0;
}

void CarWheels::AlignWheel() {
  wheelCollider->GetWorldPose(wheelPos, wheelRot);
  if (!wheelModel) return; // the controller has said so once
  wheelModel->SetRotation(wheelRot);
  wheelModel->SetPosition(wheelPos);
}

bool CarWheels::CheckOvertorque() const { return carController->speed > carController->maxSpeed; }

void CarWheels::Release() {
  // The enable and disable hooks may run with no collider assigned.
  if (!wheelCollider) return;
  wheelCollider->motorTorque = 0;
  wheelCollider->brakeTorque = 0;
  wheelCollider->steerAngle = 0;
}

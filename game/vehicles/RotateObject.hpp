#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Rigidbody.hpp"

// A scene prop that spins about its own z axis in the physics step, through its rigid body.
class RotateObject : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<RotateObject>& t) {
    t.Field("Speed", &RotateObject::Speed);
  }

  float Speed = 25; // degrees per second
  engine::Ref<engine::Rigidbody> rb;

protected:
  void Start() override;
  void FixedUpdate() override;
};

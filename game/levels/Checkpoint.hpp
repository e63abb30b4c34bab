#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"

// A checkpoint on the road: sounds and hides itself when a vehicle first drives through.
class Checkpoint : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<Checkpoint>&) {}

protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

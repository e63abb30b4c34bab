#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "game/vehicles/MissingReference.hpp"

// A coin pack on the road: the first vehicle through takes it for 500 coins of the level.
class CollectCoins : public engine::Behaviour {
public:
  static constexpr int kCoins = 500;

  static void Describe(engine::TypeInfo<CollectCoins>& t) {
    t.Field("capsuleCollider", &CollectCoins::capsuleCollider)
        .Field("toActivate", &CollectCoins::toActivate)
        .Field("toDeactivate", &CollectCoins::toDeactivate);
  }

protected:
  void OnTriggerEnter(engine::Collider& other) override;

private:
  engine::Ref<engine::CapsuleCollider> capsuleCollider; // the pack's own trigger
  engine::Ref<engine::GameObject> toActivate;           // the pick-up effect
  engine::Ref<engine::GameObject> toDeactivate;         // the coins' visual
  bool canRun = true;
  MissingReference missingParts_{"pack parts (capsuleCollider, toActivate, toDeactivate)"};
};

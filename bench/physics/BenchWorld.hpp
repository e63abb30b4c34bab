/*
 * Sets up the engine that benchmarks build their scenes in; a BenchWorld has to exist before
 * objects are created, and Box then adds a collider without a Rigidbody.
 */
#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"

#include <memory>
#include <string>

// An engine on a manual clock, with a helper for static boxes.
struct BenchWorld {
  BenchWorld()
      : clock(std::make_shared<engine::ManualClock>()), engine({CONVOY_ASSETS_DIR, clock}) {}

  engine::GameObject& Box(const std::string& name, const engine::Vector3& position,
                          const engine::Vector3& size, bool trigger = false) {
    engine::GameObject& box = engine::GameObject::Create(name);
    box.transform().SetPosition(position);
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.size = size;
    collider.SetIsTrigger(trigger);
    return box;
  }

  // Declared before the engine, whose construction in the initializer list uses it.
  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine engine;
};

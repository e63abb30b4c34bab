/*
 * Gives physics tests a world that advances in fixed steps, boxes to put in it, and a probe that
 * turns contact callbacks into lines of text. A test builds objects with Block, attaches probes
 * with Probe, advances with Step or Seconds and then reads the lines with TakeLog. Probes attached
 * this way share the fixture's one log, so its order is the order in which callbacks ran across
 * objects.
 */
#pragma once
#include "engine/core/Hooks.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/support/TestWorld.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Writes every contact report its object receives as "<object> <Report> <other object>".
class ContactProbe : public engine::Behaviour {
public:
  // Must be set before the first report, because Write and Record dereference it unchecked;
  // PhysicsTest::Probe sets it right after adding the component.
  std::vector<std::string>* log = nullptr;
  std::function<void(engine::Collider&)> onTriggerEnter;
  std::vector<engine::Collision> collisions;

protected:
  void OnTriggerEnter(engine::Collider& other) override {
    Write("TriggerEnter", other);
    // Runs after the line is logged, so a hook that switches off or destroys an object cannot lose
    // the report.
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(engine::Collider& other) override { Write("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Record("CollisionExit", c); }

private:
  void Write(const std::string& report, engine::Collider& other) {
    log->push_back(gameObject().name() + " " + report + " " + other.gameObject().name());
  }
  void Record(const std::string& report, const engine::Collision& c) {
    engine::Collider* other = c.collider.Get();
    log->push_back(gameObject().name() + " " + report + " " +
                   (other ? other->gameObject().name() : "<gone>"));
    collisions.push_back(c);
  }
};

enum class Motion { Static, Kinematic, Dynamic };

// A world stepped in frames of exactly one fixed step (0.02 s), with helpers for boxes.
class PhysicsTest : public ::testing::Test {
protected:
  static constexpr double kStep = 0.02;

  PhysicsTest() { engine::RegisterPhysicsTypes(); }

  void Step(int steps = 1) { world.Frames(steps, kStep); }
  // Adding 0.5 rounds to the nearest step: 0.5 s gives 25.5, cut to 25, even if the division lands
  // just below 25.
  void Seconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }

  engine::GameObject& Block(const std::string& name, const engine::Vector3& position,
                            const engine::Vector3& size = {1, 1, 1}, Motion motion = Motion::Static,
                            bool trigger = false) {
    engine::GameObject& object = world.Create(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.SetIsTrigger(trigger);
    if (motion != Motion::Static)
      object.AddComponent<engine::Rigidbody>().SetIsKinematic(motion == Motion::Kinematic);
    return object;
  }
  // The top face lies at y = 0: centre -0.5 plus half the height of 1.
  engine::GameObject& Ground() { return Block("Ground", {0, -0.5f, 0}, {2000, 1, 2000}); }

  ContactProbe& Probe(engine::GameObject& object) {
    auto& probe = object.AddComponent<ContactProbe>();
    probe.log = &log;
    return probe;
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // Declared before the world so that it is destroyed after it: probes in the world hold a pointer
  // to this log.
  std::vector<std::string> log;
  TestWorld world;
};

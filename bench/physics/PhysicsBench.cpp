#include "BenchWorld.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

// A 1,500 kg car on four wheels, circling at about 10 m radius through a ring of triggers, among
// 200 static boxes.
void FixedStepWithVehicle(benchmark::State& state) {
  BenchWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  for (int i = 0; i < 200; ++i) {
    float x = static_cast<float>(i % 20) * 8 - 80, z = static_cast<float>(i / 20) * 8 + 20;
    world.Box("Crate", {x, 0.5f, z}, {1, 1, 1});
  }
  for (int i = 0; i < 50; ++i) {
    float angle = static_cast<float>(i) / 50 * 2 * 3.14159265f;
    world.Box("Checkpoint", {10 * std::cos(angle), 1, 10 + 10 * std::sin(angle)}, {2, 2, 2}, true);
  }
  GameObject& car = GameObject::Create("Car");
  car.transform().SetPosition({0, 0.5f, 0});
  auto& body = car.AddComponent<Rigidbody>();
  body.SetMass(1500);
  body.SetCenterOfMass({0, -0.1f, 0});
  car.AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
  WheelCollider* wheels[4];
  for (int i = 0; i < 4; ++i) {
    GameObject& wheel = GameObject::Create("Wheel");
    wheel.transform().SetParent(&car.transform());
    wheel.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.35f : -1.35f});
    wheels[i] = &wheel.AddComponent<WheelCollider>();
    wheels[i]->radius = 0.35f;
    wheels[i]->suspensionDistance = 0.2f;
  }
  PhysicsWorld& physics = PhysicsWorld::Current();
  for (int i = 0; i < 100; ++i)
    physics.PhysicsStep(0.02f);
  wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
  for (auto _ : state) {
    // Holds about 5 m/s on the rear wheels.
    wheels[2]->motorTorque = wheels[3]->motorTorque =
        Mathf::Clamp(2000 * (5 - glm::length(body.velocity())), 0.0f, 1500.0f);
    physics.PhysicsStep(0.02f);
  }
  state.counters["speed_m_s"] = glm::length(body.velocity());
}
BENCHMARK(FixedStepWithVehicle)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();

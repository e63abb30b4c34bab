// The anchor of the physics benchmarks: the same worlds on Bullet alone, with ghost-object
// triggers and Bullet's own ray-cast vehicle, as a game written straight on Bullet would have
// them. The engine's step is measured against this one.
#include "BenchLayout.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace layout = benchlayout;

namespace {

btVector3 Bt(layout::Point p) { return {p.x, p.y, p.z}; }
btVector3 Half(layout::Point size) { return Bt(size) * 0.5f; }

enum Group : int { kDynamic = 1, kStatic = 2, kTrigger = 8 };

struct BareWorld {
  BareWorld(int crates, int triggers)
      : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
        crate(Half(layout::kCrateSize)), trigger(Half(layout::kTriggerSize)),
        ground(Half(layout::kGroundSize)) {
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    AddStatic(ground, Bt(layout::kGroundCentre));
    for (int i = 0; i < crates; ++i)
      AddStatic(crate, Bt(layout::Crate(i)));
    for (int i = 0; i < triggers; ++i) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ghost->setCollisionShape(&trigger);
      ghost->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), Bt(layout::Trigger(i, triggers))));
      ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_STATIC_OBJECT);
      ghost->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(ghost.get(), kTrigger, kDynamic);
      ghosts.push_back(std::move(ghost));
    }
  }

  ~BareWorld() {
    if (vehicle) world.removeVehicle(vehicle.get());
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  }

  // A body of no mass: Bullet's vehicle rays only stand on rigid bodies.
  void AddStatic(btCollisionShape& shape, const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    info.m_startWorldTransform.setOrigin(at);
    auto object = std::make_unique<btRigidBody>(info);
    object->setActivationState(ISLAND_SLEEPING);
    world.addRigidBody(object.get(), kStatic, kDynamic);
    statics.push_back(std::move(object));
  }

  void AddCar() {
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)),
                               &carBox);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(layout::kCarMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(layout::kCarMass, nullptr, &chassisShape,
                                                  inertia);
    info.m_startWorldTransform.setOrigin(Bt(layout::kCarStart) - btVector3(0, 0.1f, 0));
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get(), kDynamic, kDynamic | kStatic | kTrigger);
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionDamping = 4;
    tuning.m_suspensionCompression = 3;
    tuning.m_maxSuspensionForce = 60000;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addVehicle(vehicle.get());
    for (int i = 0; i < 4; ++i)
      vehicle->addWheel(Bt(layout::Wheel(i)) + btVector3(0, 0.1f, 0), btVector3(0, -1, 0),
                        btVector3(-1, 0, 0), layout::kSuspension, layout::kWheelRadius, tuning,
                        i < 2);
  }

  // What a trigger system on ghost objects does after each step: the narrow-phase manifolds of
  // every ghost's broadphase pairs, a pair overlapping while a point penetrates.
  int CountOverlaps() {
    int overlaps = 0;
    for (auto& ghost : ghosts) {
      btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
      for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair* pair =
            world.getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
        if (!pair || !pair->m_algorithm) continue;
        manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds);
        overlaps += Penetrates() ? 1 : 0;
      }
    }
    return overlaps;
  }

  bool Penetrates() const {
    for (int m = 0; m < manifolds.size(); ++m)
      for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
        if (manifolds[m]->getContactPoint(p).getDistance() < 0) return true;
    return false;
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btGhostPairCallback ghostPairs;
  btBoxShape crate, trigger, ground;
  btBoxShape carBox{Half(layout::kCarSize)};
  btCompoundShape chassisShape;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  std::unique_ptr<btRigidBody> chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btManifoldArray manifolds;
};

// Arguments: crates, triggers, as FixedStepWithVehicle.
void BareFixedStepWithVehicle(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bare.AddCar();
  for (int i = 0; i < layout::kSettleSteps; ++i)
    bare.world.stepSimulation(layout::kStep, 0, layout::kStep);
  float steer = layout::kSteerDegrees * 3.14159265f / 180;
  bare.vehicle->setSteeringValue(steer, 0);
  bare.vehicle->setSteeringValue(steer, 1);
  int overlaps = 0;
  for (auto _ : state) {
    float force =
        layout::HoldSpeed(bare.chassis->getLinearVelocity().length()) / layout::kWheelRadius;
    bare.vehicle->applyEngineForce(force, 2);
    bare.vehicle->applyEngineForce(force, 3);
    bare.world.stepSimulation(layout::kStep, 0, layout::kStep);
    overlaps += bare.CountOverlaps();
  }
  state.counters["speed_m_s"] = bare.chassis->getLinearVelocity().length();
  state.counters["overlaps"] = benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BareFixedStepWithVehicle)
    ->Args({200, 50})
    ->Args({200, 200})
    ->Args({2000, 50})
    ->Unit(benchmark::kMicrosecond);

// The nearest hit of one ray, as RaycastAmongColliders.
void BareRayTest(benchmark::State& state) {
  BareWorld bare(2000, 50);
  bare.world.stepSimulation(layout::kStep, 0, layout::kStep);
  int call = 0;
  float fraction = 0;
  for (auto _ : state) {
    btVector3 from = Bt(layout::RayOrigin(call++)), to = from - btVector3(0, 100, 0);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    bare.world.rayTest(from, to, result);
    fraction = result.m_closestHitFraction;
    benchmark::DoNotOptimize(result.m_collisionObject);
  }
  state.counters["distance"] = fraction * 100;
}
BENCHMARK(BareRayTest);

} // namespace

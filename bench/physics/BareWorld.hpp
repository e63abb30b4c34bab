/*
 * The constructor lays out the ground, crates and triggers, and StartCar adds the car, so it must
 * run before HoldSpeed, which uses the chassis and vehicle unchecked. A measured step is
 * HoldSpeed, then stepSimulation on the public world, then CountOverlaps if triggers matter, which
 * reads the contacts that step left behind. Bullet keeps plain pointers to the shapes, bodies and
 * ghosts; this struct owns them, except for a shape the caller passes to AddStatic, which must
 * outlive the world.
 */
#pragma once
// A world on Bullet alone, with ghost-object triggers and Bullet's own ray-cast vehicle, as a game
// written straight on Bullet would have it: the anchor the engine's physics is measured against.
#include "BenchLayout.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace bare {

namespace layout = benchlayout;

inline btVector3 Bt(layout::Point p) { return {p.x, p.y, p.z}; }
// Bullet's box shape takes half extents: the 400 by 1 by 400 ground becomes 200, 0.5, 200.
inline btVector3 Half(layout::Point size) { return Bt(size) * 0.5f; }

// Filter bits: a pair forms only if each side's group is in the other's mask. The car (group 1,
// mask 11) meets a trigger (group 8, mask 1), but a crate (group 2, mask 1) and a trigger do not
// pair.
enum Group : int { kDynamic = 1, kStatic = 2, kTrigger = 8 };

struct BareWorld {
  BareWorld(int crates, int triggers)
      : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
        crate(Half(layout::kCrateSize)), trigger(Half(layout::kTriggerSize)),
        ground(Half(layout::kGroundSize)) {
    // Only active objects get their bounds recomputed each step, so the sleeping crates and
    // triggers cost nothing there.
    world.setForceUpdateAllAabbs(false);
    // Without this callback the ghosts' own pair caches stay empty and CountOverlaps returns 0.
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
    // The bodies and ghosts are declared after the world and so die before it; they are taken out
    // here or the world's destructor would follow dangling pointers. Going from the end keeps the
    // index valid as the array shrinks.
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
    // A body's origin is its centre of mass. Raising the box by 0.1 m and starting the body 0.1 m
    // lower (0.4 instead of 0.5) leaves the box in place with the mass below its centre; the
    // wheels are raised by the same amount.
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
    // Each addWheel below copies these values into its wheel, so they are set first.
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

  // The car settled on its springs, its front wheels turned by `steerDegrees` (positive to the
  // left of its heading).
  void StartCar(float steerDegrees) {
    AddCar();
    // With 0 as the substep limit, each call makes exactly one step of the given length: 100 steps
    // of 0.02 s let the car settle for 2 s.
    for (int i = 0; i < layout::kSettleSteps; ++i)
      world.stepSimulation(layout::kStep, 0, layout::kStep);
    const float steer = steerDegrees * 3.14159265f / 180;
    vehicle->setSteeringValue(steer, 0);
    vehicle->setSteeringValue(steer, 1);
  }

  // The rear wheels' drive for the next step, holding about 5 m/s.
  void HoldSpeed() {
    // The layout gives a torque, Bullet wants a force at the tyre: at 4.5 m/s, 1000 N m over 0.35
    // m is about 2857 N. The force replaces the previous one and is 0 from 5 m/s up.
    float force = layout::HoldSpeed(chassis->getLinearVelocity().length()) / layout::kWheelRadius;
    vehicle->applyEngineForce(force, 2);
    vehicle->applyEngineForce(force, 3);
  }

  // What a trigger system on ghost objects does after each step: the narrow-phase manifolds of
  // every ghost's broadphase pairs, a pair overlapping while a point penetrates.
  int CountOverlaps() {
    int overlaps = 0;
    for (auto& ghost : ghosts) {
      btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
      for (int i = 0; i < pairs.size(); ++i) {
        // A ghost's own pairs carry no collision algorithm, so the same pair is looked up in the
        // world's cache, where the step stored it.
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

  // Contact points may also be kept at a small positive distance, so having a contact is not
  // enough. No manifolds means false.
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
  // Scratch list filled by CountOverlaps and read by Penetrates; kept as a member so its memory is
  // reused.
  btManifoldArray manifolds;
};

} // namespace bare

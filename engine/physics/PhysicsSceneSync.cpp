// Keeping the Bullet world in step with the scene: colliders and bodies pushed to it before a
// step (shapes, compounds, mass, poses, velocities and forces), and the poses it leaves pulled
// back.
#include "engine/physics/PhysicsScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/physics/WheelSolver.hpp"

#include <algorithm>

namespace engine {
namespace {

// Below this shift of a set centre of mass the body is left as it is: markers read back
// through the hierarchy wobble in the last bits from step to step.
constexpr float kCenterOfMassTolerance = 1e-5f;

bool IsLive(const Component& c) { return !c.IsDead() && c.gameObject().activeInHierarchy(); }

// The pose of `t` in the frame of its ancestor `root`, from the local poses alone, so it does
// not wobble while the hierarchy moves; root's own scale applies, as Bullet's body frame has none.
Pose RelativePose(const Transform& t, const Transform& root) {
  Vector3 p(0);
  Quaternion q(1, 0, 0, 0);
  for (const Transform* x = &t; x && x != &root; x = x->parent()) {
    p = x->localPosition() + Quat::Rotate(x->localRotation(), x->localScale() * p);
    q = x->localRotation() * q;
  }
  return {root.lossyScale() * p, glm::normalize(q)};
}

btTransform WithOffset(const Pose& pose, const Vector3& offset) {
  return ToBt(pose.position + Quat::Rotate(pose.rotation, offset), pose.rotation);
}

} // namespace

Pose WorldPose(const Transform& transform) { return {transform.position(), transform.rotation()}; }

void PhysicsScene::Sync() {
  TakeMoved();
  const uint64_t activation = Engine::Current().activationChanges();
  // A body out of play (inactive or destroyed) and already taken out stays so until some
  // activation changes: the vehicles a level keeps hidden cost nothing a step.
  auto settled = [activation](const BodyRecord& body) {
    return !body.live && body.outAt == activation;
  };
  for (auto& body : bodies) {
    if (settled(*body)) continue;
    bool live = IsLive(*body->body);
    // A body that comes, goes or changes kind changes how colliders around it are placed.
    if (live != body->live || (live && body->body->isKinematic() != body->kinematic))
      syncAll = true;
    body->live = live;
  }
  if (activation != activationSeen) syncAll = true;
  activationSeen = activation;
  // The live bodies change only with a full sync: the map of them stands until the next.
  if (syncAll) {
    MapLiveBodies();
    for (auto& record : colliders)
      SyncCollider(*record);
  } else
    for (ColliderRecord* record : dirty)
      SyncCollider(*record);
  for (ColliderRecord* record : dirty)
    record->queued = false;
  dirty.clear();
  syncAll = false;
  for (auto& body : bodies) {
    if (settled(*body)) continue;
    SyncBody(*body);
    if (!body->live) body->outAt = activation;
  }
}

void PhysicsScene::MapLiveBodies() {
  bodyOf.clear();
  for (auto& body : bodies)
    if (body->live) bodyOf.try_emplace(&body->body->gameObject(), body.get());
}

void PhysicsScene::TransformChanged(Transform& transform) {
  moved.push_back(transform.gameObject().HandleCell());
}

void PhysicsScene::MarkDirty(ColliderRecord& record) {
  if (record.queued) return;
  record.queued = true;
  dirty.push_back(&record);
}

// The colliders on the objects that moved since the last sync.
void PhysicsScene::TakeMoved() {
  for (auto& handle : moved) {
    if (!handle->object) continue;
    auto& object = static_cast<GameObject&>(*handle->object);
    object.transform().hasChanged = false;
    for (auto& component : object.components())
      if (auto* collider = dynamic_cast<Collider*>(component.get());
          collider && collider->slot_ >= 0)
        MarkDirty(*colliders[static_cast<size_t>(collider->slot_)]);
  }
  moved.clear();
}

void PhysicsScene::Listen(Transform& transform) {
  if (transform.listener == this) return;
  transform.listener = this;
  transform.hasChanged = false; // the collider is being looked at now
  // Objects of unloaded scenes leave empty handles; dropping them now and then keeps the list
  // as long as the live ones, at a constant cost per addition.
  if (listened.size() >= 2 * colliders.size() + 64)
    std::erase_if(listened, [](auto& handle) { return !handle->object; });
  listened.push_back(transform.gameObject().HandleCell());
}

void PhysicsScene::SyncCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  Listen(c.transform());
  if (!r.typed) {
    r.wheel = dynamic_cast<WheelCollider*>(&c);
    r.typed = true;
  }
  bool live = c.enabled() && IsLive(c);
  BodyRecord* body = live ? AttachedBody(c) : nullptr;
  if (r.wheel) return AttachWheel(r, body);

  ColliderGeometry geometry = live ? c.Geometry() : ColliderGeometry{};
  Vector3 scale = live ? c.transform().lossyScale() : Vector3(1);
  auto mode = ColliderRecord::Mode::Out;
  if (live && geometry.kind != ColliderGeometry::Kind::None) mode = PlacementFor(r, geometry, body);
  bool reshaped = !(geometry == r.geometry) || scale != r.scale;
  if (mode != r.mode || (mode != ColliderRecord::Mode::Out && body != r.body) ||
      c.isTrigger() != r.trigger || c.friction != r.friction || reshaped) {
    Detach(r);
    if (mode != ColliderRecord::Mode::Out && (reshaped || !r.shape.shape)) {
      r.shape = MakeShape(geometry, scale);
      if (r.shape.shape) r.shape.shape->setUserPointer(&r);
    }
    r.geometry = geometry;
    r.scale = scale;
    r.trigger = c.isTrigger();
    r.friction = c.friction;
    Place(r, body, r.shape.shape ? mode : ColliderRecord::Mode::Out);
  }
  if (r.mode == ColliderRecord::Mode::Standalone) UpdateStandalonePose(r);
  if (r.mode == ColliderRecord::Mode::Child) {
    Pose relative = RelativePose(c.transform(), r.body->body->transform());
    if (relative != r.pose) r.body->rebuild = true;
    r.pose = relative;
  }
}

// The nearest live body on the collider's object or above it, as attachedRigidbody finds it,
// without looking through every component on the way.
BodyRecord* PhysicsScene::AttachedBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    if (auto it = bodyOf.find(&t->gameObject()); it != bodyOf.end()) return it->second;
  return nullptr;
}

ColliderRecord::Mode PhysicsScene::PlacementFor(ColliderRecord& r, const ColliderGeometry& geometry,
                                                BodyRecord* body) {
  if (r.collider->isTrigger() || !body) return ColliderRecord::Mode::Standalone;
  if (!IsConcave(geometry)) return ColliderRecord::Mode::Child;
  // A kinematic body may carry a concave mesh: it moves with the body as a collider of its own.
  if (body->body->isKinematic()) return ColliderRecord::Mode::Standalone;
  if (!r.warnedConcave)
    Log::Warning("A MeshCollider on a moving Rigidbody must be convex; it is left out", r.collider);
  r.warnedConcave = true;
  return ColliderRecord::Mode::Out;
}

void PhysicsScene::AttachWheel(ColliderRecord& r, BodyRecord* body) {
  if (r.body == body) return;
  if (r.body) std::erase(r.body->wheels, r.wheel);
  r.body = body;
  if (body) body->wheels.push_back(r.wheel);
  WheelSolver::Rest(*r.wheel);
}

void PhysicsScene::Place(ColliderRecord& r, BodyRecord* body, ColliderRecord::Mode mode) {
  r.mode = mode;
  r.body = mode == ColliderRecord::Mode::Out ? nullptr : body;
  if (mode == ColliderRecord::Mode::Child) {
    body->children.push_back(&r);
    body->rebuild = true;
    r.pose = RelativePose(r.collider->transform(), body->body->transform());
    return;
  }
  if (mode != ColliderRecord::Mode::Standalone) return;
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.shape.get());
  r.object->setUserPointer(&r);
  r.object->setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  r.object->setFriction(r.friction);
  r.pose = WorldPose(r.collider->transform());
  r.object->setWorldTransform(WithOffset(r.pose, r.shape.offset));
  // Not "active": the world's own bounds pass skips it; it is updated when it moves.
  r.object->setActivationState(ISLAND_SLEEPING);
  if (body) body->followers.push_back(&r);
  world->addCollisionObject(r.object.get(), r.trigger ? kTriggerGroup : kStaticGroup,
                            r.trigger ? ~0 : kDynamicGroup | kTriggerGroup);
}

void PhysicsScene::Detach(ColliderRecord& r) {
  if (r.mode == ColliderRecord::Mode::Standalone) {
    if (r.body) std::erase(r.body->followers, &r);
    world->removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (r.mode == ColliderRecord::Mode::Child) {
    std::erase(r.body->children, &r);
    if (r.body->compound) r.body->compound->removeChildShape(r.shape.shape.get());
    r.body->rebuild = true;
  }
  if (r.wheel && r.body) std::erase(r.body->wheels, r.wheel);
  r.mode = ColliderRecord::Mode::Out;
  r.body = nullptr;
}

void PhysicsScene::UpdateStandalonePose(ColliderRecord& r) {
  Pose pose = WorldPose(r.collider->transform());
  if (pose == r.pose) return;
  r.pose = pose;
  r.object->setWorldTransform(WithOffset(pose, r.shape.offset));
  world->updateSingleAabb(r.object.get());
}

void PhysicsScene::SyncBody(BodyRecord& b) {
  Rigidbody& rb = *b.body;
  if (!b.live) return RemoveBody(b);
  if (!b.rigid) CreateRigid(b);
  if (b.rebuild)
    RebuildCompound(b);
  else if (!rb.automaticCenterOfMass() &&
           glm::length(rb.centerOfMass() - b.centerOfMass) > kCenterOfMassTolerance)
    ShiftCenterOfMass(b, rb.centerOfMass());
  // A kinematic switch changes the body's broadphase group, so it goes out and back in.
  if (rb.isKinematic() != b.kinematic) RemoveBody(b);
  if (rb.isKinematic() != b.kinematic || rb.mass() != b.mass) ApplyMassProps(b);
  if (!b.inWorld) return AddBody(b);
  if (Pose pose = WorldPose(rb.transform()); pose != b.pose) PlaceBody(b, pose);
}

void PhysicsScene::CreateRigid(BodyRecord& b) {
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserPointer(&b);
  b.rigid->setUserIndex(kBodyObject);
  b.rigid->setActivationState(DISABLE_DEACTIVATION);
  // No gyroscopic term: the wheels predict the body's motion from forces and inertia alone.
  b.rigid->setFlags(0);
  // Drag is the engine's own (see PushBodies); Bullet's damping stays off.
  b.rigid->setDamping(0, 0);
  b.rebuild = true;
  b.mass = -1; // mass properties still to apply
}

Vector3 PhysicsScene::VolumeCentre(const BodyRecord& b) const {
  Vector3 sum(0);
  float volume = 0;
  for (auto* child : b.children) {
    float v = std::max(child->shape.volume, 1e-9f);
    sum += (child->pose.position + Quat::Rotate(child->pose.rotation, child->shape.offset)) * v;
    volume += v;
  }
  return volume > 0 ? sum / volume : Vector3(0);
}

void PhysicsScene::RebuildCompound(BodyRecord& b) {
  bool wasInWorld = b.inWorld;
  RemoveBody(b);
  Rigidbody& rb = *b.body;
  if (rb.automaticCenterOfMass()) rb.centerOfMass_ = VolumeCentre(b);
  b.centerOfMass = rb.centerOfMass_;
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
  for (auto* child : b.children) {
    btTransform local = WithOffset(child->pose, child->shape.offset);
    local.setOrigin(local.getOrigin() - ToBt(b.centerOfMass));
    compound->addChildShape(local, child->shape.shape.get());
  }
  b.rigid->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                : compound.get());
  float friction = b.children.empty() ? 0 : b.children.front()->friction;
  for (auto* child : b.children)
    friction = std::min(friction, child->friction);
  b.rigid->setFriction(friction);
  b.compound = std::move(compound);
  b.rebuild = false;
  b.mass = -1;
  if (wasInWorld) AddBody(b);
}

void PhysicsScene::ShiftCenterOfMass(BodyRecord& b, const Vector3& centerOfMass) {
  Vector3 shift = centerOfMass - b.centerOfMass;
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
    btTransform local = b.compound->getChildTransform(i);
    local.setOrigin(local.getOrigin() - ToBt(shift));
    b.compound->updateChildTransform(i, local, i + 1 == b.compound->getNumChildShapes());
  }
  // The body frame sits on the centre of mass, whose velocity differs from the old one's.
  Rigidbody& rb = *b.body;
  Vector3 arm = Quat::Rotate(b.pose.rotation, shift);
  rb.velocity_ += glm::cross(rb.angularVelocity_, arm);
  b.centerOfMass = centerOfMass;
  b.mass = -1;
  if (b.inWorld) PlaceBody(b, b.pose);
}

void PhysicsScene::ApplyMassProps(BodyRecord& b) {
  Rigidbody& rb = *b.body;
  b.kinematic = rb.isKinematic();
  b.mass = rb.mass();
  btRigidBody& rigid = *b.rigid;
  int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) {
    rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(0, btVector3(0, 0, 0));
  } else {
    rigid.setCollisionFlags(flags);
    float mass = std::max(rb.mass(), 1e-7f);
    btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass); // a body without colliders
    if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
  }
  rigid.updateInertiaTensor();
}

void PhysicsScene::AddBody(BodyRecord& b) {
  if (b.mass < 0) ApplyMassProps(b);
  int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
  int mask = b.kinematic ? kDynamicGroup | kTriggerGroup : ~0;
  if (b.children.empty()) mask = 0;
  world->addRigidBody(b.rigid.get(), group, mask);
  b.inWorld = true;
  PlaceBody(b, WorldPose(b.body->transform()));
}

void PhysicsScene::RemoveBody(BodyRecord& b) {
  if (!b.inWorld) return;
  world->removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

void PhysicsScene::PlaceBody(BodyRecord& b, const Pose& pose) {
  // A teleport: also the interpolation pose, so Bullet reads no velocity into the jump (a
  // kinematic body moved by its transform carries none).
  btTransform t = WithOffset(pose, b.centerOfMass);
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  b.pose = pose;
  world->updateSingleAabb(b.rigid.get());
}

// ---- the step -----------------------------------------------------------------------------

namespace {

btVector3 Factor(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
  return {HasFlag(set, x) ? 0.0f : 1.0f, HasFlag(set, y) ? 0.0f : 1.0f,
          HasFlag(set, z) ? 0.0f : 1.0f};
}

// I · a in world axes, from Bullet's principal inertia in the body frame.
btVector3 TimesInertia(const btRigidBody& rigid, const btVector3& a) {
  const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
  return basis * (rigid.getLocalInertia() * (basis.transpose() * a));
}

} // namespace

void PhysicsScene::PushBodies(float dt, const Vector3& gravity) {
  for (auto& b : bodies) {
    Rigidbody& rb = *b->body;
    if (!b->inWorld || b->kinematic) {
      rb.ClearForces();
      continue;
    }
    btRigidBody& rigid = *b->rigid;
    auto c = rb.constraints();
    using RC = RigidbodyConstraints;
    btVector3 linear = Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
    btVector3 angular = Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    // Drag as the platform applies it: a share of the velocity per second.
    btVector3 v = ToBt(rb.velocity_) * std::max(0.0f, 1 - rb.drag() * dt) * linear;
    btVector3 w = ToBt(rb.angularVelocity_) * std::max(0.0f, 1 - rb.angularDrag() * dt) * angular;
    rigid.setLinearVelocity(v);
    rigid.setAngularVelocity(w);
    rigid.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    rigid.applyCentralForce(ToBt(rb.force_ + rb.acceleration_ * rigid.getMass()));
    rigid.applyTorque(ToBt(rb.torque_) + TimesInertia(rigid, ToBt(rb.angularAcceleration_)));
    rb.ClearForces();
    b->preStepVelocity = FromBt(v);
  }
}

void PhysicsScene::PullBodies() {
  size_t before = moved.size();
  for (auto& b : bodies) {
    if (!b->inWorld || b->kinematic) continue;
    Rigidbody& rb = *b->body;
    const btTransform& t = b->rigid->getWorldTransform();
    Quaternion rotation = glm::normalize(FromBt(t.getRotation()));
    Vector3 position = FromBt(t.getOrigin()) - Quat::Rotate(rotation, b->centerOfMass);
    rb.transform().SetPositionAndRotation(position, rotation);
    b->pose = WorldPose(rb.transform());
    rb.velocity_ = FromBt(b->rigid->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->rigid->getAngularVelocity());
    // The one bounds update the body gets after the step, for the contact reports and casts
    // that follow; nothing else in the world moved.
    world->updateSingleAabb(b->rigid.get());
  }
  // What moved only because its body moved needs no new look: its colliders sit where they
  // sat in the body's frame, and those that follow the body are placed by FollowBodies.
  for (size_t i = before; i < moved.size(); ++i)
    if (moved[i]->object)
      static_cast<GameObject&>(*moved[i]->object).transform().hasChanged = false;
  moved.resize(before);
}

void PhysicsScene::FollowBodies() {
  for (auto& b : bodies)
    for (ColliderRecord* follower : b->followers)
      UpdateStandalonePose(*follower);
}

void PhysicsScene::SimulateWheels(float dt, const Vector3& gravity) {
  for (auto& b : bodies) {
    if (b->wheels.empty()) continue;
    if (b->inWorld && !b->kinematic)
      WheelSolver(*this, *b, dt, gravity).Run();
    else
      for (auto* wheel : b->wheels)
        WheelSolver::Rest(*wheel);
  }
}

} // namespace engine

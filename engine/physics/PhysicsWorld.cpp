/*
 * Keeps one record per registered body and collider and carries Bullet's world through each fixed
 * step. A component finds its record by the index in slot_, where -1 means none, and the record
 * points back at the component. Registering or changing a component mostly marks work, which Sync
 * brings into Bullet before a step or on request, while removal detaches from Bullet at once.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsScene.hpp"
#include "engine/physics/WheelSolver.hpp"

namespace engine {

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<PhysicsScene>()) {
  scene_->world->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (templates) must not find their records.
  for (auto& record : scene_->colliders)
    record->collider->slot_ = -1;
  for (auto& body : scene_->bodies)
    body->body->slot_ = -1;
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  scene_->world->setGravity(ToBt(gravity));
}

void PhysicsWorld::SyncTransforms() { scene_->Sync(); }

void PhysicsWorld::PhysicsStep(float dt) {
  PhysicsScene& s = *scene_;
  s.Sync();
  s.PushBodies(dt, gravity_);
  s.SimulateWheels(dt, gravity_);
  // A substep limit of 0 makes Bullet take one step of exactly dt, with no remainder carried into
  // the next call.
  s.world->stepSimulation(dt, 0, dt);
  s.PullBodies();
  s.FollowBodies();
  s.contacts.Update(s);
}

void PhysicsWorld::Register(Rigidbody& body) {
  // Taken before the push: with three bodies registered the new one gets 3, the index its record
  // is about to have.
  body.slot_ = static_cast<int>(scene_->bodies.size());
  auto record = std::make_unique<BodyRecord>();
  record->body = &body;
  scene_->bodies.push_back(std::move(record));
  scene_->syncAll = true;
}

void PhysicsWorld::Register(Collider& collider) {
  collider.slot_ = static_cast<int>(scene_->colliders.size());
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  scene_->MarkDirty(*record);
  scene_->colliders.push_back(std::move(record));
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  // Covers a body whose world was destroyed first, since the world's destructor sets the slot to
  // -1.
  if (body.slot_ < 0) return;
  BodyRecord& b = *scene_->bodies[static_cast<size_t>(body.slot_)];
  scene_->RemoveBody(b);
  // Its colliders become static at the next sync; until then they hold no body.
  for (auto& r : scene_->colliders) {
    if (r->body != &b) continue;
    scene_->Detach(*r);
    if (r->wheel) WheelSolver::Rest(*r->wheel);
  }
  // The record goes only now, because the loop above compares colliders against its address.
  scene_->RemoveRecord(scene_->bodies, body.slot_);
  scene_->syncAll = true;
}

void PhysicsWorld::Unregister(Collider& collider) { Drop(collider, true); }

void PhysicsWorld::MarkChanged(Collider& collider) {
  if (collider.slot_ >= 0)
    scene_->MarkDirty(*scene_->colliders[static_cast<size_t>(collider.slot_)]);
}

void PhysicsWorld::Drop(Collider& collider, bool report) {
  if (collider.slot_ < 0) return;
  scene_->Detach(*scene_->colliders[static_cast<size_t>(collider.slot_)]);
  scene_->RemoveRecord(scene_->colliders, collider.slot_);
  // Last, so that callbacks find a world without it.
  scene_->contacts.Forget(collider, [&] {
    // Reports need a loaded scene: an object without one, or one whose scene is unloading, loses
    // its contacts silently.
    Scene* scene = report ? collider.gameObject().scene() : nullptr;
    return scene && scene->isLoaded();
  });
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
  // Components are marked dead but still whole here: their contacts end with reports, unless
  // the whole scene is going.
  std::vector<Component*> components;
  // Dropping a collider can run contact callbacks, so the loop below walks a copy that changes to
  // the object's component list cannot disturb.
  for (auto& component : object.components())
    components.push_back(component.get());
  for (Component* component : components) {
    if (auto* collider = dynamic_cast<Collider*>(component)) Drop(*collider, true);
    if (auto* body = dynamic_cast<Rigidbody*>(component)) Unregister(*body);
  }
}

} // namespace engine

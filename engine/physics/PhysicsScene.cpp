// The Bullet world behind the physics module: its setup, and finding the records behind
// Bullet's objects.
#include "engine/physics/PhysicsScene.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {
namespace {

// Bullet's narrow phase for every pair but a trigger's: the contact reports test those after the
// step, on the poses the step left.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (first->hasContactResponse() && second->hasContactResponse())
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's pools hold a few thousand contacts up front, and filling them costs more than a
// level's load; a level touches a few hundred at most, and past the pools Bullet allocates.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

} // namespace

PhysicsScene::PhysicsScene()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get())) {
  // Static colliders and triggers keep their bounds until they move; the world updates them.
  world->setForceUpdateAllAabbs(false);
  world->getPairCache()->setOverlapFilterCallback(&pairFilter);
  dispatcher->setNearCallback(NearCallback);
}

PhysicsScene::~PhysicsScene() {
  for (auto& handle : listened)
    if (handle->object) static_cast<GameObject&>(*handle->object).transform().listener = nullptr;
  for (auto& record : colliders)
    if (record->object) world->removeCollisionObject(record->object.get());
  for (auto& body : bodies)
    if (body->inWorld) world->removeRigidBody(body->rigid.get());
}

const BodyRecord* PhysicsScene::BodyOf(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyObject)
    return static_cast<const BodyRecord*>(object.getUserPointer());
  return static_cast<const ColliderRecord*>(object.getUserPointer())->body;
}

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  if (a->m_collisionFilterGroup != kTriggerGroup && b->m_collisionFilterGroup != kTriggerGroup)
    return true;
  const BodyRecord* first =
      PhysicsScene::BodyOf(*static_cast<btCollisionObject*>(a->m_clientObject));
  const BodyRecord* second =
      PhysicsScene::BodyOf(*static_cast<btCollisionObject*>(b->m_clientObject));
  return (first || second) && first != second;
}

ColliderRecord* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  auto* body = static_cast<BodyRecord*>(object->getUserPointer());
  if (body->children.empty()) return nullptr;
  bool valid = childIndex >= 0 && childIndex < static_cast<int>(body->children.size());
  return body->children[valid ? static_cast<size_t>(childIndex) : 0];
}

} // namespace engine

// Ray casts against the world's colliders. Boxes, spheres and capsules are intersected exactly:
// Bullet's own convex ray test converges only to about a centimetre, which a wheel's spring
// would feel as a shaking road. Other shapes (meshes, hulls) go through Bullet's tests.
#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsScene.hpp"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Stands for no hit. Every real fraction is smaller, so nearest-hit comparisons need no separate
// flag.
constexpr float kNever = std::numeric_limits<float>::infinity();

// Closed-form tests fill the normal in the shape's frame, and Cast then turns it to world axes.
struct ShapeHit {
  float fraction = kNever; // along the ray, 0 at its start and 1 at its end
  btVector3 normal{0, 0, 0};
};

// A ray o + t·d in a shape's own frame. A ray that starts inside a solid reports nothing.
bool Box(const btVector3& o, const btVector3& d, const btVector3& half, ShapeHit& hit) {
  // Each axis bounds the ray between two planes: the box is entered at the latest near crossing
  // and left at the earliest far one. With half 1, o = (-3, 0, 0) and d = (4, 0, 0), x gives near
  // 0.5 and far 1, so the hit is at 0.5 with normal -x.
  float enter = -kNever, leave = kNever;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes never crosses them, so it misses if it starts outside
    // them; otherwise the axis sets no limit. This also avoids dividing by zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float near = (-half[i] - o[i]) / d[i], far = (half[i] - o[i]) / d[i];
    // Moving towards +i, the ray enters through the negative face; the swap marks the opposite
    // case.
    float sign = -1;
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      side = sign;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  // A negative entry means the start is inside the box or past it, and no axis means the ray has
  // no length.
  if (axis < 0 || enter < 0 || enter > 1) return false;
  hit.fraction = enter;
  hit.normal = btVector3(0, 0, 0);
  hit.normal[axis] = side;
  return true;
}

bool Sphere(const btVector3& o, const btVector3& d, float radius, ShapeHit& hit) {
  float a = d.dot(d), b = o.dot(d), c = o.dot(o) - radius * radius;
  if (c < 0 || a <= 0) return false;
  // Solves a·t² + 2b·t + c = 0 with the halved b; the smaller root is the near surface. For o =
  // (-3, 0, 0), d = (4, 0, 0) and radius 1: a = 16, b = -12, c = 8, disc = 16 and t = (12 - 4) /
  // 16 = 0.5.
  float disc = b * b - a * c;
  if (disc < 0) return false;
  float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  hit.fraction = t;
  hit.normal = (o + d * t) / radius;
  return true;
}

// Takes the nearest hit among the cylinder wall and the two end spheres. `half` reaches from the
// middle to a sphere's centre, without the radius.
bool Capsule(const btVector3& o, const btVector3& d, int axis, float radius, float half,
             ShapeHit& hit) {
  btVector3 up(0, 0, 0);
  up[axis] = 1;
  // With the axis part removed, the wall becomes a circle test in a plane.
  btVector3 ro = o - up * o[axis], rd = d - up * d[axis]; // across the axis
  bool inBand = std::abs(o[axis]) <= half;
  if (inBand && ro.length2() < radius * radius) return false;
  ShapeHit best;
  float a = rd.dot(rd), b = ro.dot(rd), c = ro.dot(ro) - radius * radius;
  if (a > 0 && b * b - a * c >= 0) {
    float t = (-b - std::sqrt(b * b - a * c)) / a;
    // The circle test sees an endless cylinder; a hit beyond the sphere centres belongs to the
    // caps.
    float along = o[axis] + d[axis] * t;
    if (t >= 0 && t <= 1 && std::abs(along) <= half) {
      best.fraction = t;
      best.normal = (ro + rd * t) / radius;
    }
  }
  for (float end : {-half, half}) {
    ShapeHit cap;
    btVector3 shifted = o - up * end;
    // Rejects the whole capsule, not just this cap: a ray starting in one cap could otherwise
    // report the other sphere's surface, which lies inside the solid.
    if (shifted.length2() < radius * radius) return false;
    // The inner half of an end sphere needs no check of its own: a ray from outside meets the
    // capsule's real surface first, at a smaller fraction.
    if (Sphere(shifted, d, radius, cap) && cap.fraction < best.fraction) best = cap;
  }
  if (best.fraction == kNever) return false;
  hit = best;
  return true;
}

// Through Bullet, for shapes without a closed form here.
bool General(const btCollisionShape& shape, const btCollisionObject& object,
             const btTransform& world, const btVector3& from, const btVector3& to, ShapeHit& hit) {
  btCollisionWorld::ClosestRayResultCallback result(from, to);
  btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), &shape,
                                  world, result);
  // A fraction of 0 is dropped, so a ray already touching the shape at its start reports nothing
  // from it.
  if (!result.hasHit() || result.m_closestHitFraction <= 0) return false;
  hit.fraction = result.m_closestHitFraction;
  hit.normal = result.m_hitNormalWorld;
  return true;
}

bool Cast(const btCollisionShape& shape, const btCollisionObject& object, const btTransform& world,
          const btVector3& from, const btVector3& to, ShapeHit& hit) {
  // Both ends go through the inverse pose, so the translation cancels out of d. The pose is rigid,
  // so fractions mean the same here as in the world and compare across shapes.
  btVector3 o = world.invXform(from), d = world.invXform(to) - o;
  bool found = false;
  switch (shape.getShapeType()) {
  case BOX_SHAPE_PROXYTYPE:
    found = Box(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), hit);
    break;
  case SPHERE_SHAPE_PROXYTYPE:
    found = Sphere(o, d, static_cast<const btSphereShape&>(shape).getRadius(), hit);
    break;
  case CAPSULE_SHAPE_PROXYTYPE: {
    auto& capsule = static_cast<const btCapsuleShape&>(shape);
    found = Capsule(o, d, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), hit);
    break;
  }
  case EMPTY_SHAPE_PROXYTYPE:
    return false;
  default:
    // Returns directly because General's normal is already in world axes and must not be rotated
    // again below.
    return General(shape, object, world, from, to, hit);
  }
  if (found) hit.normal = world.getBasis() * hit.normal;
  return found;
}

// The objects whose bounds the ray crosses.
struct Crossed : btBroadphaseRayCallback {
  Crossed(const btVector3& from, const btVector3& to, std::vector<const btBroadphaseProxy*>& found)
      : proxies(found) {
    // The list is shared between casts, so the last cast's proxies must go first.
    proxies.clear();
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero. For a ray 10 long
      // towards -z, the signs are 0, 0, 1 and m_lambda_max is 10.
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    proxies.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*>& proxies;
};

// The broadphase's own ray test, on a stack kept from cast to cast: the library's takes a new
// one for every cast, which costs more than the test on a scene's few bounds.
struct Leaves : btDbvt::ICollide {
  explicit Leaves(Crossed& crossed) : crossed(crossed) {}
  void Process(const btDbvtNode* leaf) override {
    crossed.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
  Crossed& crossed;
};

// Walks each of the broadphase's trees with zero extents, which makes the ray a thin line. The
// stack is per thread, so casts on different threads do not share it.
void RayTest(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
             Crossed& crossed) {
  static thread_local btAlignedObjectArray<const btDbvtNode*> stack;
  Leaves leaves(crossed);
  const btVector3 none(0, 0, 0);
  for (const btDbvt& set : broadphase.m_sets)
    set.rayTestInternal(set.m_root, from, to, crossed.m_rayDirectionInverse, crossed.m_signs,
                        crossed.m_lambda_max, none, none, stack, leaves);
}

// The leaves of `near` that the ray crosses, in the order the walk above meets them: it makes
// the same test at a leaf, and its tests above a leaf pass whenever the leaf's does, as their
// bounds hold the leaf's.
void RayTest(const std::vector<const btDbvtNode*>& near, const btVector3& from, Crossed& crossed) {
  const btVector3 none(0, 0, 0);
  for (const btDbvtNode* leaf : near) {
    const btVector3 bounds[2] = {leaf->volume.Mins() - none, leaf->volume.Maxs() - none};
    btScalar tmin = 1;
    if (btRayAabb2(from, crossed.m_rayDirectionInverse, crossed.m_signs, bounds, tmin, 0,
                   crossed.m_lambda_max))
      crossed.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
}

bool Accepts(const PhysicsWorld::RayQuery& query, const ColliderRecord& record) {
  if (record.trigger && !query.hitTriggers) return false;
  // A collider without a body has a null record.body and cannot match the ignored one.
  if (query.ignore && record.body && record.body->body == query.ignore) return false;
  // The mask holds one bit per layer: layer 3 tests bit 8, so a mask of 9 accepts layers 0 and 3.
  return (query.layerMask & (1 << record.collider->gameObject().layer())) != 0;
}

} // namespace

void PhysicsScene::LeavesNear(const Vector3& min, const Vector3& max,
                              std::vector<const btDbvtNode*>& leaves) const {
  leaves.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  static thread_local std::vector<const btDbvtNode*> stack;
  // The trees in the order of the ray test, each walked as it walks them: the second child
  // first.
  for (const btDbvt& set : broadphase->m_sets) {
    if (!set.m_root) continue;
    stack.assign(1, set.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      if (!Intersect(node->volume, box)) continue;
      if (node->isleaf()) {
        leaves.push_back(node);
        continue;
      }
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    }
  }
}

bool PhysicsScene::CastRay(const PhysicsWorld::RayQuery& query, RayResult& out,
                           const std::vector<const btDbvtNode*>* near) const {
  float length = std::min(query.maxDistance, 1e5f); // Bullet needs an end point
  if (!(length > 0) || glm::length(query.direction) < 1e-6f) return false;
  Vector3 direction = glm::normalize(query.direction);
  btVector3 from = ToBt(query.origin), to = ToBt(query.origin + direction * length);
  // Every wheel casts in every step: the list keeps its room from cast to cast.
  static thread_local std::vector<const btBroadphaseProxy*> found;
  Crossed crossed(from, to, found);
  if (near)
    RayTest(*near, from, crossed);
  else
    RayTest(*broadphase, from, to, crossed);

  ShapeHit best;
  auto consider = [&](const btCollisionShape& shape, const btCollisionObject& object,
                      const btTransform& world, const ColliderRecord& record) {
    ShapeHit hit;
    if (!Accepts(query, record) || !Cast(shape, object, world, from, to, hit)) return;
    if (hit.fraction >= best.fraction) return;
    best = hit;
    out.record = &record;
  };
  for (const btBroadphaseProxy* proxy : crossed.proxies) {
    auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object.getUserIndex() == kColliderObject) {
      consider(*object.getCollisionShape(), object, object.getWorldTransform(),
               *static_cast<const ColliderRecord*>(object.getUserPointer()));
      continue;
    }
    auto& body = *static_cast<const BodyRecord*>(object.getUserPointer());
    if (object.getCollisionShape() != body.compound.get()) continue; // no colliders
    for (int i = 0; i < body.compound->getNumChildShapes(); ++i)
      consider(*body.compound->getChildShape(i), object,
               object.getWorldTransform() * body.compound->getChildTransform(i),
               *body.children[static_cast<size_t>(i)]);
  }
  if (!out.record) return false;
  out.distance = best.fraction * length;
  out.point = query.origin + direction * out.distance;
  out.normal = glm::normalize(FromBt(best.normal));
  return true;
}

bool PhysicsWorld::Raycast(const RayQuery& query, RaycastHit* hit) {
  SyncTransforms();
  PhysicsScene::RayResult result;
  if (!scene_->CastRay(query, result)) return false;
  if (hit) {
    hit->point = result.point;
    hit->normal = result.normal;
    hit->distance = result.distance;
    hit->collider = Ref<Collider>(result.record->collider);
  }
  return true;
}

} // namespace engine

/*
 * Turns the overlaps and contacts that Bullet holds after a step into enter, stay and exit calls
 * on game objects. Trigger overlaps and solid contacts are gathered into one map, keyed by the two
 * colliders' creation indices, and compared with the map kept from the last step. A pair in both
 * maps stays, a new one enters, and one left behind exits. Calls go out only after the new map is
 * in place, because a callback may destroy colliders and so come back through Forget. Data is
 * stored from side a's view and mirrored for side b.
 */
#include "engine/physics/ContactReports.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsScene.hpp"

#include <array>

namespace engine {
namespace {

// Solid colliders within this distance count as touching, as the solver keeps resting contacts.
constexpr float kContactOffset = 0.01f;

// Climbs from a child shape to its parents and takes the first user pointer set, so a part of a
// compound resolves to its own collider. Null when no shape on the way carries one.
const ColliderRecord* RecordOf(const btCollisionObjectWrapper* wrapper) {
  for (auto* w = wrapper; w; w = w->m_parent)
    if (void* record = w->getCollisionShape()->getUserPointer())
      return static_cast<const ColliderRecord*>(record);
  return nullptr;
}

// The colliders of one broadphase pair that overlap a trigger on the other side.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* trigger, std::vector<const ColliderRecord*>& found)
      : self(trigger), found(found) {
    found.clear();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper* second, int, int) override {
    // Bullet also reports points that are merely near; a trigger needs real penetration, so a
    // distance of exactly 0 does not count.
    if (point.getDistance() >= 0) return 0;
    auto* other = RecordOf(first->getCollisionObject() == self ? second : first);
    // Drops only consecutive repeats. A later repeat is harmless, as Join returns the same pair
    // for the same key.
    if (other && (found.empty() || found.back() != other)) found.push_back(other);
    return 0;
  }
  const btCollisionObject* self;
  std::vector<const ColliderRecord*>& found;
};

bool Alive(const std::shared_ptr<ObjectHandle>& handle) { return handle && handle->object; }

Vector3 VelocityOf(const ColliderRecord& record) {
  const BodyRecord* body = record.body;
  if (!body || !body->rigid) return Vector3(0);
  // The solver has already changed a dynamic body's velocity by now, so the value saved before the
  // step is used.
  return body->kinematic ? FromBt(body->rigid->getLinearVelocity()) : body->preStepVelocity;
}

bool CanPair(const ColliderRecord& a, const ColliderRecord& b) {
  if (&a == &b || (!a.body && !b.body)) return false;
  return a.body != b.body; // colliders of one body never report each other
}

} // namespace

// A pair that lasts from the last step moves over with its map node, so a steady overlap
// allocates nothing.
ContactReports::Pair& ContactReports::Join(Pairs& found, const ColliderRecord& first,
                                           const ColliderRecord& second, bool& swapped) {
  // The older collider becomes side a whichever order Bullet gives: indices 7 and 3 yield key {3,
  // 7} with `swapped` true, and the caller must then flip its normal.
  swapped = second.collider->CreationIndex() < first.collider->CreationIndex();
  const ColliderRecord& a = swapped ? second : first;
  const ColliderRecord& b = swapped ? first : second;
  const Key key{a.collider->CreationIndex(), b.collider->CreationIndex()};
  if (auto it = found.find(key); it != found.end()) return it->second;
  auto it = found.end();
  // Taking the node out of pairs_ is also what marks the pair as not ended; Update reports
  // whatever remains there as an exit.
  if (auto node = pairs_.extract(key)) {
    Pair& pair = node.mapped();
    // Saved before the reset below, which would otherwise discard the buffer along with last
    // step's impulse and trigger mark.
    auto touches = std::move(pair.touches);
    touches.clear();
    pair = Pair{};
    pair.lasting = true;
    pair.touches = std::move(touches);
    it = found.insert(std::move(node)).position;
  } else {
    it = found.try_emplace(key).first;
  }
  it->second.a = {a.collider, a.collider->HandleCell(), VelocityOf(a)};
  it->second.b = {b.collider, b.collider->HandleCell(), VelocityOf(b)};
  return it->second;
}

// The broadphase keeps the pairs whose bounds meet (TriggerPairFilter drops those that could
// never report); only those are tested, on the poses the step left.
void ContactReports::FindTriggerPairs(PhysicsScene& scene, Pairs& found) {
  scene.world->computeOverlappingPairs();
  btBroadphasePairArray& pairs = scene.world->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* first = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* second = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    // Puts the trigger first. With two triggers nothing is swapped, and the single test serves
    // both, since Send reports to each side.
    if (first->hasContactResponse()) std::swap(first, second);
    if (first->hasContactResponse()) continue; // no trigger in it
    OverlapCallback overlaps(first, overlapping_);
    scene.world->contactPairTest(first, second, overlaps);
    auto& trigger = *static_cast<const ColliderRecord*>(first->getUserPointer());
    for (const ColliderRecord* other : overlaps.found) {
      if (!CanPair(trigger, *other)) continue;
      bool swapped = false;
      Join(found, trigger, *other, swapped).trigger = true;
    }
  }
}

void ContactReports::FindCollisionPairs(PhysicsScene& scene, Pairs& found) {
  btCollisionDispatcher& dispatcher = *scene.dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      // Manifolds also keep points that are still apart: a gap of 0.005 counts as touching, one of
      // 0.02 does not.
      if (point.getDistance() > kContactOffset) continue;
      const ColliderRecord* first = scene.ColliderOf(manifold->getBody0(), point.m_index0);
      const ColliderRecord* second = scene.ColliderOf(manifold->getBody1(), point.m_index1);
      if (!first || !second || !CanPair(*first, *second)) continue;
      bool swapped = false;
      Pair& pair = Join(found, *first, *second, swapped);
      // Bullet's normal points from its second body to its first. After a swap the first is side
      // b, so the sign turns it back towards a.
      Vector3 normal = FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      Vector3 middle = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      pair.touches.push_back({middle, normal, point.getDistance()});
      // Summed over the points: impulses of 2 and 3 along the same normal give 5 along it.
      pair.impulse += normal * point.getAppliedImpulse();
    }
  }
}

void ContactReports::Update(PhysicsScene& scene) {
  // What lasts leaves pairs_ for found; what is left in pairs_ ended.
  Pairs found;
  FindTriggerPairs(scene, found);
  FindCollisionPairs(scene, found);

  // The list kept from the last step, unless a report of that step's is still going out.
  std::vector<Event> events = std::move(events_);
  events.clear();
  auto ended = pairs_.begin();
  for (auto& [key, pair] : found) {
    // Both maps are sorted by key, so one walk merges them: with (1,2) and (5,6) left over and
    // (3,4) found, the order is exit, enter, exit.
    for (; ended != pairs_.end() && ended->first < key; ++ended)
      events.push_back({Phase::Exit, std::move(ended->second)});
    // Copied, not moved, because `found` becomes the record for the next step.
    events.push_back({pair.lasting ? Phase::Stay : Phase::Enter, pair});
  }
  for (; ended != pairs_.end(); ++ended)
    events.push_back({Phase::Exit, std::move(ended->second)});
  // Must come before sending: a callback that reaches Forget has to edit the current pairs, while
  // the loop below runs over its own local list.
  pairs_ = std::move(found);

  for (auto& event : events)
    Send(event, nullptr);
  events.clear();
  events_ = std::move(events);
}

// Pairs are erased before anything is sent, and stay erased when `report` declines, so no later
// step can report them. `report` is asked only if a pair ended.
void ContactReports::Forget(const Collider& collider, const std::function<bool()>& report) {
  std::vector<Event> ended;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a.collider != &collider && it->second.b.collider != &collider) {
      ++it;
      continue;
    }
    ended.push_back({Phase::Exit, std::move(it->second)});
    it = pairs_.erase(it);
  }
  if (ended.empty() || !report()) return;
  for (auto& event : ended)
    Send(event, &collider);
}

void ContactReports::Send(const Event& event, const Collider* leaving) {
  auto usable = [leaving](const Side& side) {
    return side.collider == leaving || Alive(side.alive);
  };
  const Pair& pair = event.pair;
  SendSide(event, pair.a, pair.b, false, usable);
  SendSide(event, pair.b, pair.a, true, usable);
}

template <class Usable>
void ContactReports::SendSide(const Event& event, const Side& self, const Side& other, bool flip,
                              Usable usable) {
  // The report to the first side may have destroyed either collider, so the second side is checked
  // afresh.
  if (!usable(self) || !usable(other)) return;
  // The collider's object, then its rigid body's object when that is another one; held by
  // handle, since each report may destroy what the next one would reach.
  std::array<std::shared_ptr<ObjectHandle>, 2> targets{self.collider->gameObject().HandleCell()};
  if (Rigidbody* body = self.collider->attachedRigidbody();
      body && &body->gameObject() != &self.collider->gameObject())
    targets[1] = body->gameObject().HandleCell();

  Collision collision;
  if (!event.pair.trigger) collision = MakeCollision(event.pair, self, other, flip);
  for (auto& target : targets) {
    if (!target) return;
    // Checked again for each target, as the collider's object may have destroyed something before
    // its body's object is told.
    if (!Alive(target) || !usable(self) || !usable(other)) return;
    auto& object = static_cast<GameObject&>(*target->object);
    Collider& with = *other.collider;
    if (event.pair.trigger) {
      if (event.phase == Phase::Enter) Hooks::TriggerEnter(object, with);
      if (event.phase == Phase::Stay) Hooks::TriggerStay(object, with);
      if (event.phase == Phase::Exit) Hooks::TriggerExit(object, with);
    } else {
      if (event.phase == Phase::Enter) Hooks::CollisionEnter(object, collision);
      if (event.phase == Phase::Stay) Hooks::CollisionStay(object, collision);
      if (event.phase == Phase::Exit) Hooks::CollisionExit(object, collision);
    }
  }
}

Collision ContactReports::MakeCollision(const Pair& pair, const Side& self, const Side& other,
                                        bool flip) {
  Collision collision;
  collision.collider = Ref<Collider>(other.collider);
  collision.rigidbody = Ref<Rigidbody>(other.collider->attachedRigidbody());
  // If this side fell at -3 and the other stood still, the result is 0 - (-3) = 3.
  collision.relativeVelocity = other.velocity - self.velocity;
  float sign = flip ? -1.0f : 1.0f;
  collision.impulse = pair.impulse * sign;
  for (auto& touch : pair.touches)
    collision.contacts.push_back({touch.point, touch.normal * sign, touch.separation,
                                  Ref<Collider>(self.collider), collision.collider});
  return collision;
}

} // namespace engine

#pragma once
// Which pairs of colliders overlap (triggers) or touch (solids) from one step to the next, and
// the enter, stay and exit reports that follow. Internal to engine/physics.
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;
struct Collision;
struct PhysicsScene;
struct ColliderRecord;

class ContactReports {
public:
  // After a step: finds this step's pairs, then reports what began, lasted and ended. Reports go
  // out last, so callbacks see a world that is done with the step.
  void Update(PhysicsScene& scene);
  // The collider leaves the world for good (destroyed): its pairs end now, reported to both
  // sides when `report` says so (not while its scene is being unloaded).
  void Forget(const Collider& collider, const std::function<bool()>& report);

private:
  enum class Phase { Enter, Stay, Exit };
  struct Side {
    Collider* collider = nullptr;
    std::shared_ptr<ObjectHandle> alive;
    Vector3 velocity{0, 0, 0}; // before the step
  };
  struct Touch {
    Vector3 point;
    Vector3 normal; // out of b, towards a
    float separation;
  };
  struct Pair {
    bool lasting = false; // found in the step before, too
    Side a, b;
    bool trigger = false;
    std::vector<Touch> touches;
    Vector3 impulse{0, 0, 0}; // on a
  };
  struct Event {
    Phase phase;
    Pair pair;
  };
  using Key = std::pair<uint64_t, uint64_t>;

  using Pairs = std::map<Key, Pair>;
  void FindTriggerPairs(PhysicsScene& scene, Pairs& found);
  void FindCollisionPairs(PhysicsScene& scene, Pairs& found);
  Pair& Join(Pairs& found, const ColliderRecord& first, const ColliderRecord& second,
             bool& swapped);
  // Sends one report to both sides; `leaving` is a collider being destroyed, still reported
  // although its handles read empty.
  static void Send(const Event& event, const Collider* leaving);
  template <class Usable>
  static void SendSide(const Event& event, const Side& self, const Side& other, bool flip,
                       Usable usable);
  static Collision MakeCollision(const Pair& pair, const Side& self, const Side& other, bool flip);

  Pairs pairs_;
  // Kept from step to step for their capacity.
  std::vector<Event> events_;
  std::vector<const ColliderRecord*> overlapping_;
};

} // namespace engine

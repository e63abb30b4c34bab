#pragma once
// The physics world's own records of bodies and colliders and the Bullet objects made for them.
// Internal to engine/physics: nothing outside this library sees Bullet.
#include "engine/core/Transform.hpp"
#include "engine/physics/BulletShapes.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ContactReports.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class WheelCollider;

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  bool operator==(const Pose&) const = default;
};

// Broadphase groups: static and kinematic objects pair only with moving bodies, triggers with
// everything that could overlap them (see TriggerPairFilter).
enum CollisionGroup : int {
  kDynamicGroup = 1,
  kStaticGroup = 2,
  kKinematicGroup = 4,
  kTriggerGroup = 8,
};

// The broadphase's own pairing: groups and masks, and for a trigger the rule of the reports: at
// least one side on a rigid body, and not both on the same one.
struct TriggerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct BodyRecord;

struct ColliderRecord {
  enum class Mode { Out, Child, Standalone };

  Collider* collider = nullptr;
  WheelCollider* wheel = nullptr; // wheels cast rays instead of having a Bullet object
  Mode mode = Mode::Out;
  BodyRecord* body = nullptr; // the body it moves with
  bool trigger = false;
  float friction = 0;
  ColliderGeometry geometry;
  Vector3 scale{1, 1, 1};
  BulletShape shape;
  std::unique_ptr<btCollisionObject> object; // Standalone only
  // Last pose given to Bullet: the world pose when standalone, the pose in the body's frame
  // when a child of its compound shape.
  Pose pose;
  bool typed = false; // `wheel` has been looked up
  bool warnedConcave = false;
  bool queued = false; // in the scene's list of colliders to look at again

  Collider* Owner() const { return collider; }
};

struct BodyRecord {
  Rigidbody* body = nullptr;
  bool live = false;
  bool inWorld = false;
  bool kinematic = false;
  bool rebuild = true; // the compound's children changed
  // The engine's activation count when the body was last taken out of play (none yet).
  uint64_t outAt = UINT64_MAX;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderRecord*> children; // in the compound's child order
  std::vector<WheelCollider*> wheels;
  std::vector<ColliderRecord*> followers; // standalone colliders that move with it
  Vector3 centerOfMass{0, 0, 0};          // the one Bullet's body frame is centred on
  float mass = 0;
  Pose pose; // the transform's pose as last seen or written
  Vector3 preStepVelocity{0, 0, 0};

  Rigidbody* Owner() const { return body; }
};

// Bullet's world and the records, with the passes of a fixed step. A collider is looked at again
// only when told of a change: made, moved (its transform or an ancestor's), enabled, switched
// to or from trigger, or when bodies or activation changed anywhere; static ones cost nothing
// per step. Bodies are few and are looked at every sync.
struct PhysicsScene : Transform::Listener {
  PhysicsScene();
  ~PhysicsScene();

  // Bringing Bullet in line with the components.
  void Sync();
  void TransformChanged(Transform& transform) override;
  void MarkDirty(ColliderRecord& record);
  void TakeMoved();
  void MapLiveBodies();
  void Listen(Transform& transform);
  void SyncCollider(ColliderRecord& record);
  BodyRecord* AttachedBody(const Collider& collider) const;
  ColliderRecord::Mode PlacementFor(ColliderRecord& record, const ColliderGeometry& geometry,
                                    BodyRecord* body);
  void AttachWheel(ColliderRecord& record, BodyRecord* body);
  void Place(ColliderRecord& record, BodyRecord* body, ColliderRecord::Mode mode);
  void Detach(ColliderRecord& record);
  void UpdateStandalonePose(ColliderRecord& record);
  void SyncBody(BodyRecord& record);
  void CreateRigid(BodyRecord& record);
  Vector3 VolumeCentre(const BodyRecord& record) const;
  void RebuildCompound(BodyRecord& record);
  void ShiftCenterOfMass(BodyRecord& record, const Vector3& centerOfMass);
  void ApplyMassProps(BodyRecord& record);
  void AddBody(BodyRecord& record);
  void RemoveBody(BodyRecord& record);
  void PlaceBody(BodyRecord& record, const Pose& pose);

  // The step.
  void PushBodies(float dt, const Vector3& gravity);
  void SimulateWheels(float dt, const Vector3& gravity);
  void PullBodies();
  void FollowBodies();

  struct RayResult {
    const ColliderRecord* record = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
  };
  // With `near`, the ray is tested only against those broadphase leaves: a list from LeavesNear
  // of a box that holds the whole ray, as the wheels of a body share one for their casts.
  bool CastRay(const PhysicsWorld::RayQuery& query, RayResult& result,
               const std::vector<const btDbvtNode*>* near = nullptr) const;
  // The broadphase's leaves whose bounds meet the box, in the order a ray test meets them.
  void LeavesNear(const Vector3& min, const Vector3& max,
                  std::vector<const btDbvtNode*>& leaves) const;
  ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // The body a Bullet object moves with, if any.
  static const BodyRecord* BodyOf(const btCollisionObject& object);

  // Drops a record, moving the last one into its slot.
  template <class Record>
  void RemoveRecord(std::vector<std::unique_ptr<Record>>& records, int& slot) {
    auto index = static_cast<size_t>(slot);
    if constexpr (std::is_same_v<Record, ColliderRecord>)
      if (records[index]->queued) std::erase(dirty, records[index].get());
    std::swap(records[index], records.back());
    records.pop_back();
    slot = -1;
    if (index < records.size()) records[index]->Owner()->slot_ = static_cast<int>(index);
  }

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  TriggerPairFilter pairFilter;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btEmptyShape emptyShape; // the shape of a body without colliders

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::unordered_map<const GameObject*, BodyRecord*> bodyOf; // live bodies, as of the last sync
  std::vector<ColliderRecord*> dirty;                        // to look at in the next sync
  std::vector<std::shared_ptr<ObjectHandle>> moved;          // objects whose transform changed
  std::vector<std::shared_ptr<ObjectHandle>> listened; // objects whose transform tells this scene
  bool syncAll = true;                                 // every collider at the next sync
  uint64_t activationSeen = 0;                         // the engine's count at the last sync
  ContactReports contacts;
};

// Bullet user data: a body's object points at its BodyRecord, a standalone collider's object
// and every collider's own shape at its ColliderRecord.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

Pose WorldPose(const Transform& transform);

// Appends the world triangles of collider geometry at `pose`, with `scale` applied.
void Triangulate(const ColliderGeometry& geometry, const Vector3& scale, const Pose& pose,
                 std::vector<Vector3>& vertices, std::vector<int>& triangles);

} // namespace engine

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/nav/NavMeshPath.hpp"
#include "engine/render/LineRenderer.hpp"

// The guide line from the active vehicle to its current target: every frame a navigation path
// between the two, laid through the line renderer on the same object. When no path is found the
// line keeps the last one drawn; it is never cleared once shown.
class PathDrawer : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<PathDrawer>& t) {
    t.Field("thisPlayer", &PathDrawer::thisPlayer).Field("thisTarget", &PathDrawer::thisTarget);
  }

  // The drawer created last; never cleared.
  static inline engine::Ref<PathDrawer> instance;

  void UpdatePathTransforms(engine::Ref<engine::Transform> player,
                            engine::Ref<engine::Transform> target);

  engine::Ref<engine::Transform> thisPlayer; // start of the line: the active vehicle
  engine::Ref<engine::Transform> thisTarget; // end of the line

protected:
  void Awake() override { instance = this; }
  void Start() override;
  void Update() override { CalculatePathToTarget(); }

private:
  void CalculatePathToTarget();
  void DrawPath();

  engine::NavMeshPath path; // reused for every query
  engine::Ref<engine::LineRenderer> lineRenderer;
};

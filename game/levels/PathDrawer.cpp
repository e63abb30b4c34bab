#include "game/levels/PathDrawer.hpp"

#include "engine/core/Transform.hpp"
#include "engine/nav/NavMesh.hpp"

void PathDrawer::UpdatePathTransforms(engine::Ref<engine::Transform> player,
                                      engine::Ref<engine::Transform> target) {
  thisPlayer = player;
  thisTarget = target;
}

void PathDrawer::Start() {
  path = engine::NavMeshPath();
  lineRenderer = GetComponent<engine::LineRenderer>();
  // No line until the first path is found.
  lineRenderer->SetPositionCount(0);
}

// One query per frame, whether or not either end moved; success is not asked, only corners.
void PathDrawer::CalculatePathToTarget() {
  if (!thisPlayer || !thisTarget) return;
  engine::NavMesh::CalculatePath(thisPlayer->position(), thisTarget->position(),
                                 engine::NavMesh::AllAreas, path);
  if (!path.corners().empty()) DrawPath();
}

void PathDrawer::DrawPath() {
  const auto& corners = path.corners();
  lineRenderer->SetPositionCount(static_cast<int>(corners.size()));
  for (size_t i = 0; i < corners.size(); ++i)
    lineRenderer->SetPosition(static_cast<int>(i), corners[i]);
}

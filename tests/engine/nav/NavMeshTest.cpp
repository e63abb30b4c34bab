/*
 * Each test places static boxes, bakes a navigation mesh from their colliders and asks
 * NavMesh::CalculatePath for a way across. The order matters: geometry first, then the surface
 * that bakes it, then the queries. The boolean result says whether there is any path at all, and
 * path.status() whether it reaches the target. NavMesh is reached through static calls, so the
 * last test also checks that the mesh disappears together with its scene.
 */
#include "engine/nav/NavMesh.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/nav/NavMeshSurface.hpp"
#include "engine/nav/NavTypes.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 40 m square yard of static boxes, its navigation mesh baked from the physics colliders.
class NavMeshTest : public ::testing::Test {
protected:
  // The mesh code gets its triangles only through the geometry source, so this must be set before
  // any bake. The ground is 1 m thick and centred at -0.5, which puts its walkable top at y = 0.
  NavMeshTest() {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    NavMesh::SetGeometrySource(&Physics::CollectStaticGeometry);
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  }
  void Box(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject& box = world.Create(name);
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().size = size;
  }
  // Adding the surface is what starts the bake, so call this after placing every box the mesh
  // should take into account.
  void Bake() { world.Spawn<NavMeshSurface>("Navigation"); }
  static float Length(const std::vector<Vector3>& corners) {
    // Starting at the second corner makes an empty path or a single corner come out as 0.
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
      length += glm::distance(corners[i - 1], corners[i]);
    return length;
  }

  TestWorld world;
  NavMeshPath path;
};

TEST_F(NavMeshTest, PathGoesAroundAnObstacle) {
  Box("Wall", {0, 1.5f, 0}, {2, 3, 16}); // across the way, from z -8 to 8
  Bake();
  // Both ends float half a metre above the ground and are moved down onto the mesh, which is why
  // the corners are expected at y = 0.
  ASSERT_TRUE(NavMesh::CalculatePath({-10, 0.5f, 0}, {10, 0.5f, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  const auto& corners = path.corners();
  // Start, end and at least one turn; a straight path through the wall would have just two.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(glm::distance(corners.front(), Vector3(-10, 0, 0)), 0, 0.3f);
  EXPECT_NEAR(glm::distance(corners.back(), Vector3(10, 0, 0)), 0, 0.3f);
  for (auto& corner : corners) {
    EXPECT_NEAR(corner.y, 0, 0.3f) << "on the ground";
    // The wall reaches 1 m from its centre in x and 8 m in z. A corner is outside as soon as it
    // passes either of these.
    EXPECT_TRUE(std::abs(corner.x) > 1 || std::abs(corner.z) > 8) << "outside the wall";
  }
  // Around an end of the wall, kept off it by the agent's radius: about 2 × √(10² + 8.5²).
  EXPECT_GT(Length(corners), 2 * std::hypot(9.0f, 8.5f));
  // The bounds are about 24.8 and 27.9 m, so neither the straight 20 m through the wall nor a long
  // detour passes.
  EXPECT_LT(Length(corners), 2 * std::hypot(10.0f, 9.0f) + 1);
}

TEST_F(NavMeshTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
  // A closed pen of tall walls around (10, 0, 0); the target is nearest to its west wall.
  Box("North", {10, 1.5f, 3}, {7, 3, 1});
  // The walls overlap at the corners of the pen, leaving no gap for a path to slip through.
  Box("South", {10, 1.5f, -3}, {7, 3, 1});
  Box("East", {13, 1.5f, 0}, {1, 3, 7});
  Box("West", {7, 1.5f, 0}, {1, 3, 7});
  Bake();
  // A partial path still returns true; only the status tells it from a complete one. The target is
  // 0.5 m from the inner face of the west wall and 4.5 m from that of the east wall.
  ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners().empty());
  Vector3 last = path.corners().back();
  // The west wall's outer face is at x = 6.5. The agent's radius keeps the end of the path short
  // of it, but by less than a metre.
  EXPECT_LT(last.x, 6.5f) << "stops outside the west wall";
  EXPECT_GT(last.x, 5.5f);
  EXPECT_NEAR(last.z, 0, 1);
}

TEST_F(NavMeshTest, NoPathGivesNoCorners) {
  struct Case {
    const char* name;
    Vector3 target;
    int areaMask;
  } cases[] = {
      {"target far off the mesh", {100, 0, 0}, NavMesh::AllAreas},
      {"no area allowed", {10, 0, 0}, 0},
  };
  EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path))
      << "nothing baked yet";
  EXPECT_TRUE(path.corners().empty());
  Bake();
  for (auto& c : cases) {
    // A good path is put in first, so that the failing call has to clear old corners and status
    // instead of merely leaving an empty path alone.
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, 0}, c.target, c.areaMask, path)) << c.name;
    EXPECT_TRUE(path.corners().empty()) << c.name;
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid) << c.name;
  }
}

// 130 x 130 tiles of 4 m would pass the tile limit: the bake takes larger tiles and keeps all of
// the ground, corner to corner.
TEST_F(NavMeshTest, GroundWiderThanTheTileLimitIsBakedWholeWithLargerTiles) {
  Box("Field", {0, -0.5f, 0}, {520, 1, 520});
  ScopedLogCapture log;
  auto& surface = world.Create("Navigation").AddComponent<NavMeshSurface>();
  // 16 voxels of 0.25 m make 4 m tiles, and 520 / 4 = 130 on each side. The settings must be in
  // place before BuildNavMesh, which is why this test does not use Bake.
  surface.settings.tileSize = 16;
  surface.settings.voxelSize = 0.25f;
  surface.BuildNavMesh();
  // Doubling to 32 voxels gives 8 m tiles, 65 on each side. That is reported as a warning, since
  // the bake still succeeds.
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "baked with tiles of 32 voxels"));
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  ASSERT_TRUE(NavMesh::CalculatePath({-255, 0, -255}, {255, 0, 255}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(glm::distance(path.corners().back(), Vector3(255, 0, 255)), 0, 0.5f);
}

TEST_F(NavMeshTest, ASceneWithASurfaceIsBakedAsItLoadsAndTheMeshGoesWithIt) {
  world.scenes().SetBuildList({"Yard", "Empty"});
  world.scenes().AddSceneText("Yard", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
    {"name": "Shed", "position": [0, 2, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4]}}]},
    {"name": "Navigation", "components": [{"type": "NavMeshSurface",
     "fields": {"settings": {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.75,
                             "agentSlope": 45, "voxelSize": 0.25, "tileSize": 64,
                             "layerMask": -1}}}]}]})");
  world.scenes().AddSceneText("Empty", R"({"objects": []})");
  // Nothing here bakes by hand: loading the scene has to do it. The shed covers x and z from -2 to
  // 2 and blocks the straight line between the two points.
  SceneManager::LoadScene("Yard");
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_GE(path.corners().size(), 3u) << "around the shed";
  // The next scene has no surface, so a path found now could only come from the mesh left behind.
  SceneManager::LoadScene("Empty");
  EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
}

} // namespace

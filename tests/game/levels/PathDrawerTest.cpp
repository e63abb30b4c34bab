// The guide line: a navigation path from the vehicle to its target, laid through a line renderer
// every frame, around what stands in the way.
#include "game/levels/PathDrawer.hpp"
#include "engine/core/Objects.hpp"
#include "engine/math/Vec.hpp"
#include "engine/nav/NavMeshSurface.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/LineRenderer.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A 60 m yard with a wall across the way from the vehicle's spawn point to the parking point,
// from z -8 to 8; a second parking point lies behind the vehicle.
class GuidePath : public ::testing::Test {
protected:
  void SetUp() override {
    // The straight way from x -10 to x 10 along z 0 runs into the middle of the wall, so a usable
    // path has to bend.
    world.Load({.guide = true,
                .groundSize = 60,
                .objects = {R"({"name": "Wall", "position": [0, 1.5, 0], "components": [
                              {"type": "BoxCollider", "fields": {"size": [2, 3, 16]}}]})",
                            R"({"name": "ParkingPt", "position": [10, 0, 0]})",
                            R"({"name": "OtherParkingPt", "position": [-10, 0, -20]})"}});
    car = &world.Spawn({-10, GameplayWorld::kRestHeight, 0});
    // Keeps physics from moving the vehicle, so it stays exactly where a test puts it and
    // positions can be compared.
    car->rigid->SetIsKinematic(true);
    world.Frame();
  }

  // Looked up again at each call, as is Point, so no reference is kept from one step to the next.
  static LineRenderer& Line() { return GameplayWorld::Find<LineRenderer>("PathDrawer"); }
  static Transform& Point(const char* name) { return GameplayWorld::Find(name).transform(); }
  // Distance across the ground.
  static float Apart(Vector3 a, Vector3 b) { return Vec::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

  GameplayWorld world;
  // Set by SetUp and not owned here: the vehicle belongs to the world.
  CarController* car = nullptr;
};

TEST_F(GuidePath, NoLineShowsBeforeBothEndsAreSet) {
  ASSERT_EQ(PathDrawer::instance, &GameplayWorld::Find<PathDrawer>("PathDrawer"));
  world.Frames(3);
  EXPECT_EQ(Line().positionCount(), 0);
  // One end alone must not produce a line; the target is still unset.
  PathDrawer::instance->thisPlayer = car->transform();
  world.Frames(3);
  EXPECT_EQ(Line().positionCount(), 0);
}

TEST_F(GuidePath, TheLineLeadsAroundTheWallAndFollowsTheVehicle) {
  PathDrawer::instance->UpdatePathTransforms(car->transform(), Point("ParkingPt"));
  world.Frame();
  const std::vector<Vector3> line = Line().positions();
  // A straight line has two points, so three is the least that shows a bend.
  ASSERT_GE(line.size(), 3u);
  EXPECT_LT(Apart(line.front(), car->transform().position()), 0.3f);
  EXPECT_LT(Apart(line.back(), Point("ParkingPt").position()), 0.3f);
  bool roundAnEnd = false;
  for (const Vector3& point : line) {
    // The wall is 2 by 16 around the origin, so a point with x within 1 and z within 8 lies inside
    // it. This looks at corners, not at the stretches between them: a line from (-10, 0) to (10,
    // 0) would pass. The check for a point beyond z 8 rules that out.
    EXPECT_TRUE(std::abs(point.x) > 1 || std::abs(point.z) > 8) << "never through the wall";
    roundAnEnd = roundAnEnd || std::abs(point.z) > 8;
  }
  EXPECT_TRUE(roundAnEnd);

  car->transform().SetPosition({-10, GameplayWorld::kRestHeight, 5});
  // No new call to UpdatePathTransforms: the drawer reads the vehicle's position again by itself.
  world.Frame();
  EXPECT_LT(Apart(Line().positions().front(), car->transform().position()), 0.3f);
}

TEST_F(GuidePath, ANewTargetTakesTheLineAtTheNextFrameAndALostPathLeavesTheLastOne) {
  PathDrawer::instance->UpdatePathTransforms(car->transform(), Point("ParkingPt"));
  world.Frame();
  // Changes one end directly and leaves the vehicle as it was.
  PathDrawer::instance->thisTarget = Point("OtherParkingPt");
  world.Frame();
  const std::vector<Vector3> line = Line().positions();
  ASSERT_FALSE(line.empty());
  EXPECT_LT(Apart(line.back(), Point("OtherParkingPt").position()), 0.3f);

  car->transform().SetPosition({100, GameplayWorld::kRestHeight, 0}); // off the yard
  // No path starts from there, so the points must stay exactly those copied before the move.
  world.Frames(3);
  EXPECT_EQ(Line().positions(), line);
  // Back on the yard first, so that the destroyed target is the one reason left for having no
  // path.
  car->transform().SetPosition({-10, GameplayWorld::kRestHeight, 0});
  Destroy(GameplayWorld::Find("OtherParkingPt"));
  world.Frames(3);
  EXPECT_EQ(Line().positions(), line) << "never cleared";
}

TEST_F(GuidePath, ATargetThatCannotBeReachedStillGetsTheLineAsFarAsTheWayGoes) {
  // A closed pen of tall walls around a target; the navigation mesh is baked again with it.
  const std::pair<Vector3, Vector3> walls[] = {{{20, 1.5f, -17}, {7, 3, 1}},
                                               {{20, 1.5f, -23}, {7, 3, 1}},
                                               {{23, 1.5f, -20}, {1, 3, 7}},
                                               {{17, 1.5f, -20}, {1, 3, 7}}};
  // Each wall is 7 long and 1 thick around (20, -20). They span 16.5 to 23.5 in x and meet at the
  // corners, so the pen has no gap.
  for (const auto& [at, size] : walls) {
    GameObject& wall = world.Create("PenWall");
    wall.transform().SetPosition(at);
    wall.AddComponent<BoxCollider>().size = size;
  }
  GameObject& penned = world.Create("PennedPt");
  penned.transform().SetPosition({20, 0, -20});
  // The mesh was baked without the pen, so it must be built again after the walls and before a
  // path is asked for.
  GameplayWorld::Find<NavMeshSurface>("Navigation").BuildNavMesh();
  NavMeshPath partial;
  NavMesh::CalculatePath(car->transform().position(), penned.transform().position(),
                         NavMesh::AllAreas, partial);
  // Makes sure the pen really is closed; with a complete path the rest would prove nothing.
  ASSERT_EQ(partial.status(), NavMeshPathStatus::PathPartial);

  PathDrawer::instance->UpdatePathTransforms(car->transform(), penned.transform());
  world.Frame();
  const std::vector<Vector3> line = Line().positions();
  ASSERT_GE(line.size(), 2u);
  EXPECT_LT(Apart(line.front(), car->transform().position()), 0.3f);
  // The kinematic vehicle has not moved since the path was calculated, so the corners can be
  // compared exactly.
  EXPECT_EQ(line, partial.corners());
  // The near wall is centred at x 17 and 1 thick, so its outer face is at 16.5. The line must end
  // within 2 m of that face.
  EXPECT_LT(line.back().x, 16.5f) << "it stops outside the pen";
  EXPECT_GT(line.back().x, 14.5f) << "next to its wall";
}

} // namespace

/*
 * Checks what a ray cast finds among boxes: which collider wins under a layer mask, distance limit
 * and trigger setting, what the hit reports, and whether scene changes are seen by the very next
 * cast. Most checks put walls on the +z axis and compare the name FirstHit returns, so a wrong hit
 * shows which object was struck. Casts are made both before and after steps, because a query must
 * not depend on a step having run since the change.
 */
#include "PhysicsFixture.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;

namespace {

// Thin walls across a ray that runs from the origin along +z.
class RaycastTest : public PhysicsTest {
protected:
  // The wall is 0.2 thick, so its near face is at z - 0.1: a wall at z = 1 is hit at distance 0.9.
  GameObject& Wall(const std::string& name, float z, int layer, bool trigger = false) {
    GameObject& wall = Block(name, {0, 0, z}, {2, 2, 0.2f}, Motion::Static, trigger);
    wall.SetLayer(layer);
    return wall;
  }
  std::string FirstHit(int mask, float maxDistance = 100,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, maxDistance, mask, triggers)) return "none";
    return hit.collider->gameObject().name();
  }
};

TEST_F(RaycastTest, LayerMaskAndDistanceChooseTheHit) {
  Wall("IgnoredWall", 1, 2); // "Ignore Raycast"
  Wall("CarWall", 2, 8);
  Wall("HurdleWall", 4, 9);
  // The distance limits sit on either side of a near face. IgnoredWall is met at 0.9, so 0.85
  // misses and 0.95 hits; HurdleWall is met at 3.9, so 3.8 misses.
  struct Case {
    int mask;
    float maxDistance;
    const char* expected;
  } cases[] = {
      {Physics::DefaultRaycastLayers, 100, "CarWall"},
      {Physics::AllLayers, 100, "IgnoredWall"},
      {1 << 9, 100, "HurdleWall"},
      {(1 << 8) | (1 << 9), 100, "CarWall"},
      {1 << 0, 100, "none"},
      {Physics::AllLayers, 0.85f, "none"},
      {Physics::AllLayers, 0.95f, "IgnoredWall"},
      {1 << 9, 3.8f, "none"},
  };
  for (auto c : cases)
    EXPECT_EQ(FirstHit(c.mask, c.maxDistance), c.expected) << c.mask << " within " << c.maxDistance;
}

TEST_F(RaycastTest, TriggersFollowTheQueryOrTheGlobalSwitch) {
  Wall("Zone", 1, 0, true);
  Wall("Wall", 3, 0);
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Zone");
  EXPECT_EQ(FirstHit(Physics::AllLayers, 100, QueryTriggerInteraction::Ignore), "Wall");
  // Decides only for queries left at UseGlobal; the explicit Collide below still finds the zone.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Wall");
  EXPECT_EQ(FirstHit(Physics::AllLayers, 100, QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(RaycastTest, HitReportsPointNormalDistanceAndTheBodyOfAChildCollider) {
  GameObject& car = Block("Car", {0, 0, 10}, {1, 1, 1}, Motion::Kinematic);
  GameObject& bumper = world.Create("Bumper");
  bumper.transform().SetParent(&car.transform());
  // The bumper's centre is at world z = 10 - 2 = 8 and its near face at 8 - 0.25 = 7.75, in front
  // of the car's own face at 9.5.
  bumper.transform().SetLocalPosition({0, 0, -2});
  bumper.AddComponent<BoxCollider>().size = {2, 1, 0.5f};

  RaycastHit hit;
  // The direction has length 2, yet the expected distance stays 7.75: distance is in world units,
  // not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit)); // made this frame: no step yet
  EXPECT_EQ(hit.collider.Get(), bumper.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody().Get(), car.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), &car.transform());
  EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 7.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

// Steps move the body's transform, and so its children's: a child moved by the game after a
// step must still be seen where it went.
TEST_F(RaycastTest, AChildColliderMovedBetweenStepsOfItsMovingBodyIsFoundWhereItWent) {
  GameObject& car = Block("Car", {0, 0, 10}, {1, 1, 1}, Motion::Dynamic);
  auto& body = *car.GetComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 1});
  GameObject& bumper = world.Create("Bumper");
  bumper.transform().SetParent(&car.transform());
  bumper.transform().SetLocalPosition({0, 0, -2});
  bumper.AddComponent<BoxCollider>().size = {2, 1, 0.5f};
  auto distance = [] {
    RaycastHit hit;
    // A miss gives -1, which no expected distance below comes near, so it fails the comparison.
    return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f;
  };

  for (float offset : {-2.0f, -4.0f, -3.0f}) {
    bumper.transform().SetLocalPosition({0, 0, offset});
    Step(3);
    // Three steps at 1 m/s move the body about 0.06, so the 10.05 bound proves in the first round
    // that steps really moved it.
    float z = car.transform().position().z;
    ASSERT_GT(z, 10.05f);
    EXPECT_NEAR(distance(), z + offset - 0.25f, 1e-3f) << "moved to " << offset << ", stepped";
    bumper.transform().SetLocalPosition({0, 0, offset - 0.5f});
    EXPECT_NEAR(distance(), z + offset - 0.75f, 1e-3f) << "moved after the step";
  }
}

TEST_F(RaycastTest, SkipsTheColliderItStartsInAndSwitchedOffColliders) {
  // Two units deep around the origin, so the ray starts inside this box.
  Wall("Around", 0, 0).GetComponent<BoxCollider>()->size = {2, 2, 2};
  GameObject& off = Wall("Disabled", 2, 0);
  GameObject& hidden = Wall("Inactive", 3, 0);
  Wall("Far", 5, 0);
  off.GetComponent<BoxCollider>()->SetEnabled(false);
  hidden.SetActive(false);
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Far");
  off.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Disabled");
}

// The world looks only at colliders it is told changed; each kind of change to a resting static
// collider must reach the next cast, with or without a step in between.
TEST_F(RaycastTest, ChangesToRestingStaticCollidersReachTheNextCast) {
  GameObject& near = Wall("Near", 2, 0);
  GameObject& holder = world.Create("Holder");
  GameObject& far = Wall("Far", 6, 0);
  far.transform().SetParent(&holder.transform());
  GameObject& side = Wall("Side", 4, 0);
  side.transform().SetPosition({3, 0, 4});
  // Lets the world take in the walls as resting colliders first; the changes below then test
  // updates, not first-time registration.
  Step();
  ASSERT_EQ(FirstHit(Physics::AllLayers), "Near");

  near.transform().SetPosition({0, 0, -5});
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Far") << "moved away, no step";
  Step();
  // Far keeps its local z of 6, so it lands at -14, behind the ray's start.
  holder.transform().SetPosition({0, 0, -20});
  EXPECT_EQ(FirstHit(Physics::AllLayers), "none") << "moved with its parent";
  holder.SetActive(false);
  // Puts Far back on the ray while it is inactive: being moved must not bring it back into
  // queries.
  holder.transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(FirstHit(Physics::AllLayers), "none") << "inactive parent";
  holder.SetActive(true);
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Far") << "parent active again";

  auto& box = *side.GetComponent<BoxCollider>();
  Step();
  // At x = 3 a width of 2 covers 2 to 4 and misses the ray; a width of 8 covers -1 to 7 and
  // crosses it.
  box.size = {8, 2, 0.2f};
  box.ShapeChanged();
  EXPECT_EQ(FirstHit(Physics::AllLayers), "Side") << "widened";
}

} // namespace

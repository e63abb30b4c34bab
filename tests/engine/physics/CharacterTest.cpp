/*
 * A walking character is driven through its public inputs (move, sprint, jump) while the physics
 * runs for a set time, and its position, speed, facing and contacts are read afterwards. Input
 * persists until it is changed, so the tests set it once and let time pass. Walker adds only a
 * record of trigger contacts.
 */
#include "PhysicsFixture.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/ThirdPersonCharacter.hpp"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::Contains;

namespace {

// The character as a game derives it: adding handlers to its trigger contacts.
class Walker : public ThirdPersonCharacter {
public:
  // Kept in order of arrival, so the last entry is the most recent contact.
  std::vector<std::string> contacts;

protected:
  void OnTriggerStay(Collider& other) override { contacts.push_back("stay " + other.name()); }
  void OnTriggerExit(Collider& other) override { contacts.push_back("exit " + other.name()); }
};

class CharacterTest : public PhysicsTest {
protected:
  void SetUp() override { Ground(); }
  Walker& Spawn() {
    Walker& walker = world.Spawn<Walker>("Walker");
    // Without this pause a test would begin before the character is known to be grounded, which
    // walking and jumping start from here.
    Seconds(0.5); // lands on its feet
    return walker;
  }
};

TEST_F(CharacterTest, WalksTowardItsInputAtItsSpeedAndTurnsToFaceIt) {
  Walker& walker = Spawn();
  ASSERT_TRUE(walker.isGrounded());
  Transform& t = walker.transform();
  EXPECT_NEAR(t.position().y, 0, 0.05f);

  // The second component of move is forward, along world z, and the first is sideways, along x.
  walker.move = {0, 1};
  Seconds(2);
  EXPECT_NEAR(walker.speed(), walker.moveSpeed, 0.05f);
  EXPECT_GT(t.position().z, 2.5f);
  EXPECT_NEAR(t.position().x, 0, 0.05f);

  walker.move = {1, 0};
  walker.sprint = true;
  Seconds(2);
  // Walking along +x means a yaw of 90. DeltaAngle keeps the comparison right whatever whole turn
  // the angle is read in.
  EXPECT_NEAR(Mathf::DeltaAngle(t.eulerAngles().y, 90), 0, 1) << "faces where it walks";
  EXPECT_NEAR(walker.GetComponent<Rigidbody>()->velocity().x, walker.sprintSpeed, 0.1f);
  EXPECT_NEAR(t.eulerAngles().x, 0, 0.01f) << "stays upright";

  walker.move = {0, 0};
  Seconds(1);
  EXPECT_LT(walker.speed(), 0.01f);
}

TEST_F(CharacterTest, JumpsFromTheGroundAndLands) {
  Walker& walker = Spawn();
  // Pressed for a single step, so the character does not jump again on landing and the highest
  // point belongs to one jump.
  walker.jump = true;
  Step();
  walker.jump = false;
  float top = 0;
  bool left = false;
  for (int i = 0; i < 100; ++i) {
    Step();
    top = std::max(top, walker.transform().position().y);
    // Remembers any step off the ground, since by the end of the loop the character stands on it
    // again.
    left = left || !walker.isGrounded();
  }
  EXPECT_TRUE(left);
  EXPECT_NEAR(top, walker.jumpHeight, 0.1f);
  EXPECT_TRUE(walker.isGrounded());
}

TEST_F(CharacterTest, WalkingThroughAZoneReportsStayThenExit) {
  Walker& walker = Spawn();
  Block("Vehicle", {0, 1, 2}, {2, 2, 1});
  GameObject& sensor = world.Create("Sensor");
  // The sensor is a child of the walker, so it moves along, and its trigger contacts reach the
  // walker's own handlers.
  sensor.transform().SetParent(&walker.transform(), false);
  auto& reach = sensor.AddComponent<CapsuleCollider>();
  reach.SetIsTrigger(true);
  // The vehicle is solid and its near face is at z = 1.5. The sensor surrounds the walker to a
  // radius of 0.8 m and overlaps the vehicle as the walker comes up to it.
  reach.radius = 0.8f;
  reach.center = {0, 0.9f, 0};
  walker.move = {0, 1};
  int footsteps = 0;
  walker.footstep.Connect([&] { ++footsteps; });
  Seconds(1);
  EXPECT_THAT(walker.contacts, Contains("stay Vehicle"));
  // Moved far away in one go; the exit is reported by the next physics step, not by the move
  // itself.
  walker.transform().SetPosition({0, 0, -10});
  Step();
  EXPECT_EQ(walker.contacts.back(), "exit Vehicle");
  EXPECT_GE(footsteps, 1);
}

} // namespace

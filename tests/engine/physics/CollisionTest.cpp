/*
 * Bodies are dropped, moved and overlapped while probes write each collision callback into a
 * shared log as receiver, event and other object. TakeLog hands over the entries and starts
 * afresh, so each check sees only what happened since the previous one. The tests cover the
 * sequence of enter, stay and exit, which collider is named, and which kinds of body collide at
 * all.
 */
#include "PhysicsFixture.hpp"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, FallingBoxReportsEnterThenStayWhileRestingThenExit) {
  Probe(Ground());
  // The crate is 1 m high and centred at 1.5, so its underside starts at y = 1 and has to fall
  // before anything can touch.
  GameObject& crate = Block("Crate", {0, 1.5f, 0}, {1, 1, 1}, Motion::Dynamic);
  auto& probe = Probe(crate);
  Seconds(0.25); // still falling
  EXPECT_THAT(TakeLog(), IsEmpty());

  Seconds(0.5);
  auto reports = TakeLog();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "Ground CollisionEnter Crate");
  EXPECT_EQ(reports[1], "Crate CollisionEnter Ground");
  ASSERT_FALSE(probe.collisions.empty());
  // The crate's first collision is the impact itself, the only one that shows the speed of the
  // fall; the later ones are from resting.
  const Collision& hit = probe.collisions.front();
  ASSERT_NE(hit.gameObject(), nullptr);
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
  EXPECT_GT(hit.relativeVelocity.y, 2) << "the ground comes up at the falling crate";
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "out of the ground, towards the crate";
  EXPECT_GT(hit.impulse.y, 0);

  Seconds(0.5);
  reports = TakeLog();
  EXPECT_THAT(reports, Each(::testing::HasSubstr("CollisionStay")));

  // Lifting the crate away ends the contact, and the next step tells both sides once.
  crate.transform().SetPosition({0, 5, 0});
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Ground CollisionExit Crate", "Crate CollisionExit Ground"));
}

TEST_F(CollisionTest, EachColliderOfABodyReportsItsOwnContact) {
  Probe(Ground());
  GameObject& bench = world.Create("Bench");
  bench.transform().SetPosition({0, 1, 0});
  bench.AddComponent<Rigidbody>();
  // The legs have no Rigidbody of their own and belong to the bench's body. Even so, the ground
  // must hear of each leg by name, not of the bench.
  for (float x : {-1.0f, 1.0f}) {
    GameObject& leg = world.Create(x < 0 ? "LeftLeg" : "RightLeg");
    leg.transform().SetParent(&bench.transform());
    leg.transform().SetLocalPosition({x, 0, 0});
    leg.AddComponent<BoxCollider>().size = {0.2f, 1, 1};
  }
  Seconds(1);
  auto reports = TakeLog();
  EXPECT_THAT(reports, ::testing::Contains("Ground CollisionStay LeftLeg"));
  EXPECT_THAT(reports, ::testing::Contains("Ground CollisionStay RightLeg"));
}

TEST_F(CollisionTest, KinematicAndStaticBodiesDoNotCollideWithEachOther) {
  Probe(Ground());
  // The lift spans y from -0.3 to 0.7 and so is sunk into the ground from the start. Silence
  // therefore means that the pair is ignored, not that it never touched.
  Probe(Block("Lift", {0, 0.2f, 0}, {1, 1, 1}, Motion::Kinematic));
  Step(5);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

} // namespace

/*
 * Checks how a rigid body moves under forces, gravity, drag, transform writes and changes of state
 * such as kinematic, inactive or reparented. Each test sets up a body, advances a known number of
 * 0.02 s steps and compares the result with a value worked out by hand for those steps. Gravity
 * and angular drag are switched off where they would blur the quantity being measured.
 */
#include "PhysicsFixture.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/Physics.hpp"

#include <functional>

using namespace engine;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ForceModesChangeVelocityOverOneStep) {
  // Force divides by mass and scales by the step, 10 / 2 * 0.02 = 0.1; Acceleration skips the
  // mass, 10 * 0.02 = 0.2; Impulse skips the step, 10 / 2 = 5; VelocityChange skips both.
  struct Case {
    ForceMode mode;
    float expected; // m/s after one 0.02 s step, for 10 units on a 2 kg body
  } cases[] = {{ForceMode::Force, 0.1f},
               {ForceMode::Acceleration, 0.2f},
               {ForceMode::Impulse, 5},
               {ForceMode::VelocityChange, 10}};
  for (auto c : cases) {
    auto& body = *Block("Box", {0, 10, 0}, {1, 1, 1}, Motion::Dynamic).GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.SetMass(2);
    body.AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    Step(); // a force acts for one step only
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    // The boxes share one position, so each must be gone at once or the next would start
    // overlapping it.
    DestroyImmediate(body.gameObject());
  }
}

TEST_F(RigidbodyTest, GravityAndDragActLikeThePlatform) {
  auto& body = *Block("Box", {0, 100, 0}, {1, 1, 1}, Motion::Dynamic).GetComponent<Rigidbody>();
  Seconds(1);
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
  // With velocity updated first, 50 steps fall 9.81 * 0.02² * (1 + 2 + ... + 50) = 5.003, which is
  // the exact 0.5 * g * t² times 51/50, hence the 1.02.
  EXPECT_NEAR(body.position().y, 100 - 0.5f * 9.81f * 1.02f,
              0.01f); // steps integrate velocity first

  body.SetUseGravity(false);
  body.SetDrag(5);
  body.SetVelocity({10, 0, 0});
  Step();
  // Drag scales the speed by 1 - 5 * 0.02 = 0.9 in one step, so 10 becomes 9.
  EXPECT_NEAR(body.velocity().x, 10 * (1 - 5 * 0.02f), 1e-4f);
}

TEST_F(RigidbodyTest, ForceAtPositionSpinsAndTorqueAccelerationIgnoresMass) {
  auto& body = *Block("Box", {0, 10, 0}, {1, 1, 1}, Motion::Dynamic).GetComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  // The torque is offset cross impulse: (1, 0, 0) x (0, 0, 10) = (0, -10, 0), hence the negative y
  // spin expected below.
  body.AddForceAtPosition({0, 0, 10}, body.worldCenterOfMass() + Vector3(1, 0, 0),
                          ForceMode::Impulse);
  Step();
  EXPECT_NEAR(body.velocity().z, 10, 1e-3f);
  EXPECT_LT(body.angularVelocity().y, -1) << "a push forward at the right side turns left";

  for (float mass : {1.0f, 50.0f}) {
    body.SetMass(mass);
    // Clears the spin left by the push or by the previous mass, so that 2 * 0.02 = 0.04 rad/s
    // comes from this torque alone.
    body.SetAngularVelocity(Vector3(0));
    body.AddTorque({0, 2, 0}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(body.angularVelocity().y, 2 * 0.02f, 1e-4f) << mass;
  }
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  auto& body = *Block("Lift", {0, 5, 0}, {1, 1, 1}, Motion::Kinematic).GetComponent<Rigidbody>();
  body.AddForce({100, 0, 0}, ForceMode::VelocityChange);
  body.SetVelocity({0, 3, 0});
  Seconds(1);
  EXPECT_EQ(body.position(), Vector3(0, 5, 0)) << "no gravity, no forces";
  EXPECT_EQ(body.velocity(), Vector3(0));

  body.transform().SetPosition({2, 5, 0});
  Step();
  EXPECT_EQ(body.position(), Vector3(2, 5, 0));
  // The first ray meets the box's top at y = 5.5. The second runs down the old place at x = 0,
  // which the box, now covering x from 1.5 to 2.5, must have left.
  EXPECT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, 10)) << "its collider moved with it";
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 10));
}

TEST_F(RigidbodyTest, ReleasedKinematicBodyStartsFromRest) {
  auto& body = *Block("Box", {0, 10, 0}, {1, 1, 1}, Motion::Dynamic).GetComponent<Rigidbody>();
  Seconds(0.5);
  ASSERT_LT(body.velocity().y, -4);
  body.SetIsKinematic(true);
  body.transform().SetPosition({0, 20, 0}); // moved while frozen
  Seconds(0.5);
  body.SetIsKinematic(false);
  // Read before any step: the fall speed from before the freeze must be gone already, and the move
  // while frozen must not count as speed.
  EXPECT_EQ(body.velocity(), Vector3(0));
  Step();
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(body.position().y, 20 - 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsAndKeepsVelocity) {
  auto& body = *Block("Box", {0, 10, 0}, {1, 1, 1}, Motion::Dynamic).GetComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Step();
  body.transform().SetPositionAndRotation({50, 10, 0}, Quat::Euler(0, 90, 0));
  Step();
  // The teleport to 50 plus one step at 1 m/s. The quarter turn does not turn the velocity, which
  // stays along world x.
  EXPECT_NEAR(body.position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
  EXPECT_LT(Quat::Angle(body.rotation(), Quat::Euler(0, 90, 0)), 0.01f);
}

TEST_F(RigidbodyTest, BoxComesToRestOnTheGroundAndCentreOfMassFollowsColliders) {
  Ground();
  GameObject& crate = Block("Crate", {0, 2, 0}, {1, 1, 1}, Motion::Dynamic);
  GameObject& weight = world.Create("Weight");
  weight.transform().SetParent(&crate.transform());
  weight.transform().SetLocalPosition({0, 0, 2});
  weight.AddComponent<BoxCollider>();
  auto& body = *crate.GetComponent<Rigidbody>();
  Step();
  // Equal boxes at local z = 0 and z = 2 average to 1; destroying the child must bring the centre
  // back to 0.
  EXPECT_NEAR(body.centerOfMass().z, 1, 1e-4f) << "two equal boxes: halfway between them";

  DestroyImmediate(weight);
  Seconds(3);
  EXPECT_NEAR(body.centerOfMass().z, 0, 1e-4f);
  EXPECT_NEAR(body.position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(body.velocity()), 0.01f);
}

// A body out of play stands still and comes back however it got out and back in.
TEST_F(RigidbodyTest, ABodyOutOfPlayStandsStillAndFallsAgainWhenBackInPlay) {
  // Both callbacks take the holder and the box, so one loop can run every way out and its matching
  // way back.
  struct Case {
    const char* name;
    std::function<void(GameObject&holder, GameObject&box)> out, in;
  } cases[] = {
      {"its object deactivated", [](auto&, auto& box) { box.SetActive(false); },
       [](auto&, auto& box) { box.SetActive(true); }},
      {"its parent deactivated",
       [](auto& holder, auto& box) {
         box.transform().SetParent(&holder.transform());
         holder.SetActive(false);
       },
       [](auto& holder, auto&) { holder.SetActive(true); }},
      {"moved under an inactive parent",
       [](auto& holder, auto& box) {
         holder.SetActive(false);
         box.transform().SetParent(&holder.transform());
       },
       [](auto&, auto& box) { box.transform().SetParent(nullptr); }},
  };
  for (auto& c : cases) {
    GameObject& holder = world.Create("Holder");
    GameObject& box = Block("Box", {0, 100, 0}, {1, 1, 1}, Motion::Dynamic);
    Step(5);
    c.out(holder, box);
    Step(); // taken out of the world
    // Sampled only after the step that follows the change; from here the height must stay exactly
    // equal, not just close.
    const float height = box.transform().position().y;
    Step(10);
    EXPECT_EQ(box.transform().position().y, height) << c.name;
    c.in(holder, box);
    Step(10);
    // Even from rest, ten steps fall 9.81 * 0.02² * 55, about 0.22, so a drop of 0.1 shows that
    // the body is simulated again.
    EXPECT_LT(box.transform().position().y, height - 0.1f) << c.name;
    DestroyImmediate(box);
    DestroyImmediate(holder);
  }
}

// Added to an object that is out of play, a body joins the world when the object comes in.
TEST_F(RigidbodyTest, ABodyAddedWhileItsObjectIsInactiveFallsOnceItIsActivated) {
  // Block's default is Static, so the box has no body until one is added while it is inactive.
  GameObject& box = Block("Box", {0, 100, 0});
  box.SetActive(false);
  Step();
  box.AddComponent<Rigidbody>();
  Step(10);
  EXPECT_EQ(box.transform().position().y, 100);
  box.SetActive(true);
  Step(10);
  EXPECT_LT(box.transform().position().y, 99.9f);
}

} // namespace

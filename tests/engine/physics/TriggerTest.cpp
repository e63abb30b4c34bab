/*
 * Checks which trigger reports arrive, to whom and in which step, as overlaps begin, last and end.
 * Objects carry probes that write to the shared log; a test changes the scene, steps, and compares
 * the lines taken since the last TakeLog. Because taking the log empties it, each check covers
 * just the steps since the one before, and an empty log proves that nothing was reported.
 * ElementsAre is used where the order of reports matters, the unordered matchers where it does
 * not.
 */
#include "PhysicsFixture.hpp"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// A static trigger zone at x0 and a kinematic car that drives in by being moved.
class TriggerTest : public PhysicsTest {
protected:
  // Covers x0 - 2 to x0 + 2. A car is 1 wide, so at x0 + 1 it is well inside and at x0 + 10 well
  // clear.
  GameObject& Zone(float x0 = 0) {
    GameObject& zone = Block("Zone", {x0, 0, 0}, {4, 4, 4}, Motion::Static, true);
    Probe(zone);
    return zone;
  }
  GameObject& Car(float x, const std::string& name = "Car") {
    GameObject& car = Block(name, {x, 0, 0}, {1, 1, 1}, Motion::Kinematic);
    Probe(car);
    return car;
  }
};

TEST_F(TriggerTest, EnterInTheStepTheOverlapBeginsStayEveryStepExitWhenItEnds) {
  Zone();
  GameObject& car = Car(10);
  Step();
  EXPECT_THAT(TakeLog(), IsEmpty());

  car.transform().SetPosition({1, 0, 0});
  Step();
  // The step that reports Enter reports no Stay; Stay starts with the following step.
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerEnter Car", "Car TriggerEnter Zone"));
  Step(2);
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerStay Car", "Car TriggerStay Zone",
                                     "Zone TriggerStay Car", "Car TriggerStay Zone"));
  car.transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerExit Car", "Car TriggerExit Zone"));
  Step();
  EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerTest, EveryWayOfEndingTheOverlapReportsExit) {
  struct Case {
    const char* name;
    std::function<void(GameObject& zone, GameObject& car)> end;
    std::vector<std::string> expected;
  };
  // An object that is switched off or destroyed gets no Exit of its own, so only the other side
  // reports. Losing just the collider leaves the object active, and both sides report.
  const std::vector<std::string> both = {"Zone TriggerExit Car", "Car TriggerExit Zone"};
  const std::vector<std::string> toZone = {"Zone TriggerExit Car"};
  const std::vector<std::string> toCar = {"Car TriggerExit Zone"};
  std::vector<Case> cases = {
      {"car moved away",
       [](auto&, auto& car) {
         car.transform().SetPosition({10, 0, 0});
       },
       both},
      {"car collider disabled",
       [](auto&, auto& car) { car.template GetComponent<BoxCollider>()->SetEnabled(false); }, both},
      {"zone collider disabled",
       [](auto& zone, auto&) { zone.template GetComponent<BoxCollider>()->SetEnabled(false); },
       both},
      {"car deactivated", [](auto&, auto& car) { car.SetActive(false); }, toZone},
      {"zone deactivated", [](auto& zone, auto&) { zone.SetActive(false); }, toCar},
      // Destroy takes effect at the end of the frame: that frame's step still has the pair.
      {"car destroyed",
       [](auto&, auto& car) { Destroy(car); },
       {"Zone TriggerStay Car", "Car TriggerStay Zone", "Zone TriggerExit Car"}},
      {"car collider destroyed",
       [](auto&, auto& car) { Destroy(*car.template GetComponent<BoxCollider>()); },
       {"Zone TriggerStay Car", "Car TriggerStay Zone", "Zone TriggerExit Car",
        "Car TriggerExit Zone"}},
      {"zone destroyed at once", [](auto& zone, auto&) { DestroyImmediate(zone); }, toCar},
  };
  // Each case runs 100 units further on, since objects left by earlier cases stay in the world and
  // must not overlap the new pair.
  float x = 0;
  for (auto& c : cases) {
    GameObject& zone = Zone(x);
    GameObject& car = Car(x + 1);
    // The first step gives Enter and the second Stay, so the assertion below proves that the
    // overlap was established before it is ended.
    Step(2);
    ASSERT_THAT(TakeLog(), ::testing::Contains(std::string("Car TriggerStay Zone"))) << c.name;
    c.end(zone, car);
    Step();
    EXPECT_THAT(TakeLog(), ::testing::UnorderedElementsAreArray(c.expected)) << c.name;
    // A further step must be silent: Exit comes once, and the pair is not found again.
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty()) << c.name;
    x += 100;
  }
}

TEST_F(TriggerTest, OnlyPairsWithARigidBodyReportKinematicIncluded) {
  struct Side {
    Motion motion;
    bool trigger;
  };
  struct Case {
    const char* name;
    Side a, b;
    bool reports;
  } cases[] = {
      {"static trigger, static collider", {Motion::Static, true}, {Motion::Static, false}, false},
      {"static trigger, static trigger", {Motion::Static, true}, {Motion::Static, true}, false},
      {"static trigger, kinematic body", {Motion::Static, true}, {Motion::Kinematic, false}, true},
      {"static trigger, dynamic body", {Motion::Static, true}, {Motion::Dynamic, false}, true},
      {"kinematic trigger, static collider",
       {Motion::Kinematic, true},
       {Motion::Static, false},
       true},
      {"kinematic trigger, static trigger",
       {Motion::Kinematic, true},
       {Motion::Static, true},
       true},
      {"dynamic trigger, kinematic body",
       {Motion::Dynamic, true},
       {Motion::Kinematic, false},
       true},
      {"static colliders", {Motion::Static, false}, {Motion::Static, false}, false},
  };
  // Without gravity the dynamic sides do not fall, so the starting overlap alone decides each
  // case.
  Physics::SetGravity(Vector3(0));
  for (auto& c : cases) {
    GameObject& a = Block("A", {0, 0, 0}, {2, 2, 2}, c.a.motion, c.a.trigger);
    // B covers x from 0 to 1 and A from -1 to 1, so every pair overlaps from its first step and
    // silence can only come from the pairing rule.
    GameObject& b = Block("B", {0.5f, 0, 0}, {1, 1, 1}, c.b.motion, c.b.trigger);
    Probe(a);
    Probe(b);
    Step();
    auto reports = TakeLog();
    if (c.reports)
      EXPECT_THAT(reports, UnorderedElementsAre("A TriggerEnter B", "B TriggerEnter A")) << c.name;
    else
      EXPECT_THAT(reports, IsEmpty()) << c.name;
    DestroyImmediate(a);
    DestroyImmediate(b);
    // Drops whatever the destruction of the pair reported, so the next case starts with an empty
    // log.
    TakeLog();
  }
}

TEST_F(TriggerTest, ChildCollidersReportToTheirBodyObjectOncePerColliderPair) {
  Zone();
  GameObject& car = Car(1);
  for (const char* part : {"Bumper", "Roof"}) {
    GameObject& child = world.Create(part);
    child.transform().SetParent(&car.transform());
    // Half a unit up keeps the part inside the zone, which reaches 2 units above its centre.
    child.transform().SetLocalPosition({0, 0.5f, 0});
    child.AddComponent<BoxCollider>();
  }
  // Bumper gets a probe and Roof does not. The zone meets three colliders and logs three lines;
  // the car's body object also hears all three, and Bumper additionally hears its own, seven lines
  // in total.
  Probe(car.transform().Find("Bumper")->gameObject());
  Step();
  EXPECT_THAT(TakeLog(), UnorderedElementsAre("Zone TriggerEnter Car", "Zone TriggerEnter Bumper",
                                              "Zone TriggerEnter Roof", "Car TriggerEnter Zone",
                                              "Car TriggerEnter Zone", "Car TriggerEnter Zone",
                                              "Bumper TriggerEnter Zone"));
}

TEST_F(TriggerTest, CallbacksMayChangeTheSceneAndTheChangesCountFromTheNextStep) {
  GameObject& zone = Zone();
  // Waits outside the zone and has no probe, so a clone shows up only in the zone's lines.
  GameObject& spawn = Block("Spawn", {50, 0, 0}, {1, 1, 1}, Motion::Kinematic);
  Car(1);
  Car(-1, "Doomed");
  // Runs inside the zone's own report, before the other object has had its turn. The clone's name
  // matches neither branch, so its arrival does not spawn another.
  zone.GetComponent<ContactProbe>()->onTriggerEnter = [&](Collider& other) {
    if (other.name() == "Car") {
      // Takes effect at once: the car misses its own Enter, and the zone hears of its Exit in the
      // next step.
      other.gameObject().SetActive(false);
      Instantiate(spawn, Vector3(0), Quaternion(1, 0, 0, 0));
    }
    // Waits for the end of the frame, so Doomed still gets its Enter, and the zone's Exit follows
    // within the same frame.
    if (other.name() == "Doomed") Destroy(other.gameObject());
  };
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerEnter Car", "Zone TriggerEnter Doomed",
                                     "Doomed TriggerEnter Zone", "Zone TriggerExit Doomed"))
      << "the car was switched off during its own report; the doomed car goes at frame end";
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerExit Car", "Zone TriggerEnter Spawn(Clone)"));
}

// A resting zone moved after its first step, and a resting collider that gains a body, pair from
// the next step on.
TEST_F(TriggerTest, RestingCollidersMovedOrGivenABodyPairInTheNextStep) {
  GameObject& zone = Zone();
  Car(10);
  GameObject& crate = Block("Crate", {-10, 0, 0});
  Probe(crate);
  // Two quiet steps let the zone and crate settle as resting colliders before either is changed.
  Step(2);
  ASSERT_THAT(TakeLog(), IsEmpty());

  zone.transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerEnter Car", "Car TriggerEnter Zone"));
  // The zone now surrounds the crate, but neither has a body, so leaving the car is all that is
  // reported.
  zone.transform().SetPosition({-10, 0, 0});
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone TriggerExit Car", "Car TriggerExit Zone"))
      << "static crate and zone do not pair";
  // Nothing moves here: gaining a body must by itself make the existing overlap count as a new
  // pair.
  crate.AddComponent<Rigidbody>().SetIsKinematic(true);
  Step();
  EXPECT_THAT(TakeLog(),
              UnorderedElementsAre("Zone TriggerEnter Crate", "Crate TriggerEnter Zone"));
}

} // namespace

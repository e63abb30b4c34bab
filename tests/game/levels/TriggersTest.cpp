// The mission triggers' rules in the real "GamePlay" scene: a level of one job whose vehicle is
// moved into and out of each trigger.
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/levels/VehicleParkTrigger.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Vector3;

// A 6 x 3 x 8 m zone at z 30 with its marker and, unless left out, a glide target in its middle.
std::string Zone(bool target = true, bool interstitial = false) {
  // Doubled braces are fmt escapes for single ones, while the target text is passed as an argument
  // and goes in verbatim, so its braces stay single. The leading comma lets the object follow
  // others in the level's list. The box covers x -3 to 3 and z 26 to 34, and the target's local z
  // of 1 puts it at world z 31.
  return fmt::format(R"(, {{"id": 20, "name": "Zone", "position": [0, 0, 30], "components": [
      {{"type": "BoxCollider", "fields": {{"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}}}},
      {{"type": "VehicleParkTrigger", "fields": {{"Parent": {{"ref": 21}},
        "showInterstitial": {}{}}}}}],
    "children": [{{"id": 21, "name": "Marker"}}, {{"id": 22, "name": "Target", "position": [0, 0.55, 1]}}]}})",
                     interstitial, target ? R"(, "target": {"ref": 22})" : "");
}

class Triggers : public ::testing::Test {
protected:
  GamePlaySceneWorld world;
  engine::ScopedLogCapture log;

  static float Bar() {
    return GamePlaySceneWorld::Find("ParkingIndication").GetComponent<engine::Image>()->fillAmount;
  }
  static bool BarShown() { return GamePlaySceneWorld::Shown("ParkingIndication"); }
  // The end of the job is read from the vehicle's object having been switched off.
  static bool Ended() { return !GamePlaySceneWorld::Vehicle()->gameObject().activeSelf(); }
  static float Timer() {
    // A fraction of the four-second hold, not seconds: it grows by 0.25 a second, so two seconds
    // inside read about 0.5.
    return GamePlaySceneWorld::Find("Zone").GetComponent<VehicleParkTrigger>()->parkingTimer;
  }
};

TEST_F(Triggers, ParkingGlidesOntoTheTargetAndCompletesAfterAFourSecondHold) {
  world.PlayOneJob(Zone());
  // Inside the zone, whose near edge is z 26, but 4 m short of the target, so the glide has a
  // distance to cover.
  GamePlaySceneWorld::MoveTo({0, 0.55f, 27});
  world.Frames(3); // entered, then the first stay report
  EXPECT_FALSE(world.ControlsOn());
  EXPECT_TRUE(world.Vehicle()->rigid->isKinematic());
  world.RunSeconds(0.8);
  EXPECT_LT(engine::Vec::Distance(world.Vehicle()->transform().position(), {0, 0.55f, 31}), 1e-4f);
  world.RunSeconds(3.0);
  EXPECT_TRUE(BarShown());
  // 0.8 s and 3.0 s make 3.8 s of the four, a fill of 0.95. The tolerance of 0.02, or 0.08 s,
  // takes in the three frames run first.
  EXPECT_NEAR(Bar(), 3.8 / 4, 0.02);
  EXPECT_FALSE(Ended());
  // Brings the hold to at least 4.1 s, just past the limit.
  world.RunSeconds(0.3);
  EXPECT_TRUE(Ended()); // no advert popup: the ending follows at once
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(world.Shown("Marker"));
  EXPECT_TRUE(world.CompletePanelOpen()); // the only job
}

TEST_F(Triggers, LeavingEmptiesTheBarAndReenteringFillsItAgainWithoutASecondGlide) {
  world.PlayOneJob(Zone());
  GamePlaySceneWorld::MoveTo({0, 0.55f, 30});
  world.RunSeconds(2);
  EXPECT_GT(Bar(), 0.4f);
  // z 10 is well short of the zone's near edge at z 26.
  GamePlaySceneWorld::MoveTo({0, 0.55f, 10});
  world.Frames(3);
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(Bar(), 0);
  EXPECT_EQ(Timer(), 0);
  // Inside the zone but 2 m to the side of the target, so a second glide would show as x drawn
  // towards 0.
  GamePlaySceneWorld::MoveTo({2, 0.55f, 28});
  world.RunSeconds(1);
  // One second of four. Had the earlier two seconds been kept, this would read about 0.75.
  EXPECT_NEAR(Timer(), 0.25, 0.02);                                // from zero again
  EXPECT_NEAR(world.Vehicle()->transform().position().x, 2, 1e-4); // where it was put
}

TEST_F(Triggers, AZoneWithoutTargetLeavesTheVehicleFreeAndStillCounts) {
  world.PlayOneJob(Zone(false));
  GamePlaySceneWorld::MoveTo({0, 0.55f, 30});
  world.RunSeconds(2);
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_FALSE(world.Vehicle()->rigid->isKinematic());
  EXPECT_NEAR(Timer(), 0.5, 0.03);
}

// The popup counts unscaled time: paused, it still ends the job after two seconds.
TEST_F(Triggers, WithTheAdvertPopupTheJobEndsOnceTwoSecondsLaterEvenWhilePaused) {
  world.PlayOneJob(Zone(true, true));
  GamePlaySceneWorld::MoveTo({0, 0.55f, 30});
  // Five seconds leave room for the four-second hold. A failure here leaves the test before the
  // time scale is touched.
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("LoadingAdPopopPanel"); }, 5));
  const float bar = Bar();
  engine::Time::SetTimeScale(0);
  // 1.9 s and then 0.2 s bracket the two-second limit: still running at 1.9, over by 2.1.
  world.RunSeconds(1.9);
  EXPECT_FALSE(Ended());
  EXPECT_EQ(Bar(), bar); // the bar stays at its last fill
  world.RunSeconds(0.2);
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(world.Shown("LoadingAdPopopPanel"));
  EXPECT_EQ(
      std::count(world.adverts.begin(), world.adverts.end(), "Interstitial GamePlay_JobCompleted"),
      1);
  // The scale is set by a static call, not on this test's world, so it is put back here. The
  // EXPECT checks above do not return early, so a failed one still reaches this line.
  engine::Time::SetTimeScale(1);
}

// A pickup whose glide target stands 2 m on and faces right, and a firing spot whose glide
// target is 40 m short of the firing position.
const std::string kPrisonerGlide = R"(, {"name": "Pickup", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
    {"type": "PrisonerTrigger", "fields": {"ParkingSpot": {"ref": 20}, "target": {"ref": 21}}}],
  "children": [{"id": 20, "name": "DropOff", "active": false},
               {"id": 21, "name": "GlideTarget", "position": [0, 0.65, 2], "rotation": [0, 90, 0]}]})";
const std::string kFiringGlide =
    R"(, {"name": "TankTargetSpot", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
    {"type": "TankTargetSpot", "fields": {"target": {"ref": 21}}}],
  "children": [{"id": 21, "name": "GlideTarget", "position": [0, 0.55, 0]}]})";

struct GlideCase {
  const char* name;
  std::string objects;
  const char* vehicleType;
  bool paused; // from the glide's fourth frame until well after the fade's step
  Vector3 position;
  float heading; // degrees
};

void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class PausedGlide : public Triggers, public ::testing::WithParamInterface<GlideCase> {};

// The fade counts unscaled time, so a pause can bring its step while the glide stands: once time
// runs again the glide must not pull the vehicle off where the step put it.
TEST_P(PausedGlide, EndsWhereTheFadesStepPutsTheVehicle) {
  const GlideCase& c = GetParam();
  world.PlayOneJob(c.objects, c.vehicleType);
  GamePlaySceneWorld::MoveTo({0, 0.65f, 20});
  world.Frames(4); // in, and gliding
  ASSERT_TRUE(world.Vehicle()->rigid->isKinematic());
  if (c.paused) world.Screens().PauseGame();
  world.RunSeconds(1.5);
  if (c.paused) world.Screens().ResumeGame();
  world.RunSeconds(2);
  const engine::Transform& vehicle = world.Vehicle()->transform();
  EXPECT_NEAR(vehicle.position().x, c.position.x, 0.1f);
  EXPECT_NEAR(vehicle.position().z, c.position.z, 0.1f);
  const float heading = engine::Vec::SignedAngle({0, 0, 1}, vehicle.forward(), {0, 1, 0});
  EXPECT_NEAR(std::remainder(heading - c.heading, 360.0f), 0, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PausedGlide,
    ::testing::Values(
        GlideCase{"PrisonerTruck", kPrisonerGlide, "5", false, {0, 0, 22}, -90}, // turned about
        GlideCase{"PrisonerTruckPaused", kPrisonerGlide, "5", true, {0, 0, 22}, -90},
        GlideCase{"Tank", kFiringGlide, "1", false, {0, 0, 60}, 0},
        GlideCase{"TankPaused", kFiringGlide, "1", true, {0, 0, 60}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ACheckpointSoundsAndHidesOnTheFirstVehicle) {
  world.PlayOneJob(R"(, {"name": "Checkpoint", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 1], "center": [0, 1.5, 0]}},
      {"type": "Checkpoint"}]})");
  world.Frames(4);
  EXPECT_TRUE(world.Shown("Checkpoint"));
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.Frames(2);
  EXPECT_FALSE(world.Shown("Checkpoint"));
}

TEST_F(Triggers, ABarrierLiftsWhileAVehicleIsUnderItAndComesDownWhenItLeaves) {
  world.PlayOneJob(R"(, {"name": "Checkpost", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 4], "center": [0, 1.5, 0]}},
      {"type": "Checkpost", "fields": {"BarierStick": {"ref": 20}}}],
    "children": [{"id": 20, "name": "BarierStick", "position": [3, 1.2, 0]}]})");
  // Looks the arm up afresh and reads its local angles at each call, so every check sees the
  // current pose. Angles come back as 0 to 360, which is why a lift to -75 reads 285.
  auto arm = [] {
    return engine::Quat::EulerAngles(
        GamePlaySceneWorld::Find("BarierStick").transform().localRotation());
  };
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.RunSeconds(0.85);
  EXPECT_NEAR(arm().z, 285, 0.1); // -75 degrees
  world.RunSeconds(3);
  EXPECT_NEAR(arm().z, 285, 0.1); // stays open over a vehicle that stopped
  GamePlaySceneWorld::MoveTo({0, 0.55f, 0});
  world.RunSeconds(0.5);
  // Half a second after the vehicle left, the arm must have moved at least 5 degrees back from 285
  // towards 360.
  EXPECT_GT(arm().z, 290);
  world.RunSeconds(0.6);
  // A closed arm may read just above 0 or just below 360. The shift folds both around zero: 359.95
  // becomes 539.95, then 179.95, then -0.05.
  EXPECT_NEAR(std::fmod(arm().z + 180, 360) - 180, 0, 0.1);
}

// A pack of coins at z 20, its effect hidden and its coins shown.
constexpr const char* kCoinPack =
    R"(, {"id": 20, "name": "CoinPack", "position": [0, 0, 20], "components": [
      {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 2, "height": 4, "center": [0, 2, 0]}},
      {"type": "CollectCoins", "fields": {"capsuleCollider": {"ref": 20, "component": "CapsuleCollider"},
        "toActivate": {"ref": 21}, "toDeactivate": {"ref": 22}}}],
    "children": [{"id": 21, "name": "Effect", "active": false}, {"id": 22, "name": "Coins"}]})";

// Triggers already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CoinPack : public Triggers, public ::testing::WithParamInterface<bool> {};

TEST_P(CoinPack, AddsFiveHundredOnceWithTheEffectOnlyWhenTheProfileSpawnsParticles) {
  world.particles = GetParam();
  world.PlayOneJob(kCoinPack);
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.Frames(4);
  GamePlaySceneWorld::MoveTo({0, 0.55f, 0});
  world.Frames(4);
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.Frames(4);
  EXPECT_EQ(world.Screens().CollectedCoins, 500);
  EXPECT_FALSE(world.Shown("Coins"));
  EXPECT_EQ(world.Shown("Effect"), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Profile, CoinPack, ::testing::Bool());

// Every pack adds its 500 to what the level has collected so far.
TEST_F(Triggers, EachCoinPackAddsToTheCoinsCollectedBefore) {
  world.PlayOneJob(kCoinPack);
  world.Screens().CollectedCoins = 1500;
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.Frames(4);
  EXPECT_EQ(world.Screens().CollectedCoins, 2000);
}

// A crate that is no vehicle: a moving body without the tag, standing in a trigger at z 30.
constexpr const char* kCrate = R"(, {"name": "Crate", "position": [0, 0, 30], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true}},
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0]}}]})";

// Its contact starts the zone's glide of the vehicle, but only the vehicle's own colliders hold.
TEST_F(Triggers, AnUntaggedBodyInTheZoneFillsNoBar) {
  world.PlayOneJob(Zone(false) + kCrate);
  world.RunSeconds(5);
  EXPECT_EQ(Timer(), 0);
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Ended());
}

// The first contact of any collider, tagged or not, glides the active vehicle onto the target;
// only a tagged one makes the pickup.
TEST_F(Triggers, AnUntaggedBodyAtThePrisonerPickupStartsTheGlideButNoPickup) {
  world.PlayOneJob(R"(, {"name": "Pickup", "position": [0, 0, 30], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
      {"type": "PrisonerTrigger", "fields": {"ParkingSpot": {"ref": 20}, "target": {"ref": 21}}}],
    "children": [{"id": 20, "name": "DropOff", "active": false},
                 {"id": 21, "name": "GlideTarget", "position": [10, 0.55, 0]}]})" +
                   std::string(kCrate));
  world.RunSeconds(1);
  EXPECT_LT(engine::Vec::Distance(world.Vehicle()->transform().position(), {10, 0.55f, 30}), 1e-4f);
  EXPECT_FALSE(world.ControlsOn());
  world.RunSeconds(2);
  EXPECT_FALSE(world.Shown("DropOff")) << "no pickup";
}

// Each shot press shows the hit and burns the second material of the target tank, again and
// again.
TEST_F(Triggers, TheTargetTankShowsItsHitOnEveryShot) {
  world.PlayOneJob(R"(, {"id": 20, "name": "EnemyTank", "position": [0, 0, 60], "components": [
      {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnemyTankHull", "EnemyTank"]}},
      {"type": "EnemyTankDestroy", "fields": {"VFX": {"ref": 21},
        "renderer": {"ref": 20, "component": "MeshRenderer"}, "color": [0.1, 0.1, 0.1, 1]}}],
    "children": [{"id": 21, "name": "HitVFX", "active": false}]})");
  auto& renderer = *world.Find("EnemyTank").GetComponent<engine::MeshRenderer>();
  auto& vfx = world.Find("HitVFX");
  world.Screens().SetActive_ShootTankBtn(true);
  world.Frames(2);
  EXPECT_FALSE(vfx.activeSelf());
  for (int shot = 0; shot < 2; ++shot) {
    // Switched off before each shot, or the second round would pass on the effect left over from
    // the first.
    vfx.SetActive(false);
    GamePlaySceneWorld::Script().Tap("Shoot");
    world.Frames(3);
    EXPECT_TRUE(vfx.activeSelf()) << shot;
  }
  // Index 1 is the tank's second material, which must have taken the component's colour of 0.1.
  EXPECT_FLOAT_EQ(renderer.materials()[1]->color.r, 0.1f);
  EXPECT_FLOAT_EQ(engine::Material::Load("EnemyTank")->color.r, 0.35f); // the shared one stays
}

} // namespace

// Whole levels of the real "GamePlay" scene, played by scripted touches from the first job to
// the complete panel.
#include "engine/core/Time.hpp"
#include "engine/math/Vec.hpp"
#include "engine/ui/KeyPointer.hpp"
#include "game/levels/VehicleJobs.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"
#include "tests/game/levels/LevelCases.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

// Plays authored levels with scripted touches and keys, so that jobs, triggers, cut scenes and
// panels are tested together. Play brings up a level and a tap on ObjectiveStart releases the
// vehicle. From there DriveUntil drives to the next event and RunUntil waits for one without
// driving, each within a time limit. Those waits are asserted, because the checks after them
// describe the state at that very moment. The named tests look closely at single levels, while
// EveryLevel runs ten of them to the end.
class PlayLevels : public ::testing::Test {
protected:
  GamePlaySceneWorld world;
  engine::ScopedLogCapture log;

  // The vehicle is frozen on its spot and the bar fills.
  bool Parking() { return world.Shown("ParkingIndication"); }

  // Runs after each test of this fixture and of EveryLevel, even when an assertion ended it early.
  // Warnings are let through; a single error fails the test.
  void TearDown() override { EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u); }
};

TEST_F(PlayLevels, ParkingLevelFromObjectiveToCompletePanel) {
  world.Play(GameModes::Career, 1);
  // Until the objective is confirmed, the controls are off and the body is kinematic, so the
  // vehicle cannot roll away behind the panel.
  ASSERT_TRUE(world.Shown("ObjectivePanel"));
  EXPECT_FALSE(world.ControlsOn());
  EXPECT_TRUE(world.Vehicle()->rigid->isKinematic());

  world.Script().Tap("ObjectiveStart");
  // A tap is a script that plays out over frames, so its effect cannot be read on the next line.
  world.Frames(2);
  EXPECT_FALSE(world.Shown("ObjectivePanel"));
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_FALSE(world.Vehicle()->rigid->isKinematic());

  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  EXPECT_EQ(world.Screens().CollectedCoins, 500); // the coin pack on the way
  EXPECT_FALSE(world.ControlsOn());               // frozen for the glide
  // The bar has to fill first, so the panel comes some time after the parking begins.
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
  EXPECT_EQ(world.Find("CompleteCoins").GetComponent<engine::Text>()->text, "500");
}

// The desktop keys hold the touch controls down: the throttle with the steering at once, then
// the reverse pedal, each from either of its keys.
TEST_F(PlayLevels, HeldKeysDriveTheVehicleThroughTheTouchControls) {
  world.Play(GameModes::Career, 1);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  engine::Transform& body = world.Vehicle()->transform();
  // A copy, while body is a reference that moves along with the vehicle.
  const engine::Vector3 start = body.position();

  world.Script().PressKey(engine::KeyCode::W, 3);
  // Both keys go down together: the throttle for 3 seconds and the steering for the first half
  // second of them.
  world.Script().PressKey(engine::KeyCode::RightArrow, 0.5);
  // Turns seconds into frames. The cast rounds down, so a key may still be held for a last
  // fraction of a frame.
  world.Frames(static_cast<int>(3 / GamePlaySceneWorld::kFrame));
  EXPECT_GT(world.Vehicle()->localVelocity().z, 3);
  EXPECT_GT(body.position().z - start.z, 5);
  EXPECT_GT(body.position().x - start.x, 0.5); // turned to the right on the way

  world.Script().PressKey(engine::KeyCode::DownArrow, 6);
  world.Frames(static_cast<int>(6 / GamePlaySceneWorld::kFrame));
  EXPECT_LT(world.Vehicle()->localVelocity().z, -1); // braked, then reversing
  // Gives the key's release time to arrive before the pedal is checked.
  world.Frames(2);
  EXPECT_FALSE(world.Find("Reverse").GetComponent<engine::KeyPointer>()->pressing());
}

TEST_F(PlayLevels, TwoJobsWithAdvertPopupEndingAndStartCutScenes) {
  world.Play(GameModes::Career, 2);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  // Kept because Vehicle() no longer returns this one once its job is over. Its object is then
  // hidden, not destroyed, so the pointer stays usable.
  CarController* jeep = world.Vehicle();
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("LoadingAdPopopPanel"); }, 6));
  // JobIndex counts from zero, so 1 is the second job. The limit adds up to 9 seconds.
  ASSERT_TRUE(world.RunUntil([&] { return world.Level().JobIndex() == 1; }, 3 + 2 + 4));
  EXPECT_EQ(
      std::count(world.adverts.begin(), world.adverts.end(), "Interstitial GamePlay_JobCompleted"),
      1);
  EXPECT_FALSE(jeep->gameObject().activeSelf()); // hidden with its job
  // The second job's start cut scene holds the spawn for its three seconds.
  EXPECT_EQ(world.Vehicle(), nullptr);
  // Half a second more than the cut scene lasts.
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Vehicle() != nullptr; }, 3.5));
  world.Frame();
  EXPECT_TRUE(world.ControlsOn());
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  EXPECT_EQ(world.Screens().CollectedCoins, 500);
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
}

TEST_F(PlayLevels, AmbulancePicksUpThePatientsAndDeliversThem) {
  world.Play(GameModes::Career, 3);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  engine::GameObject& ambulance = world.Vehicle()->gameObject();
  // This pickup announces itself by the fade and not by the parking bar, so the drive has to stop
  // on another sign.
  ASSERT_TRUE(world.DriveUntil([] { return GamePlaySceneWorld::Shown("FadeImage"); }, 30));
  EXPECT_TRUE(world.ControlsOn()); // nothing freezes an ambulance during the fade
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("DropOff"); }, 4));
  // The patients have changed places: the second group is shown, while the first and the level's
  // common objects are hidden.
  EXPECT_TRUE(world.Shown("Pickables2"));
  EXPECT_FALSE(world.Shown("Pickables1"));
  EXPECT_FALSE(world.Shown("CommonObjects"));
  // Turned round to face back along z. A dot product below -0.9 allows about 25 degrees to either
  // side.
  EXPECT_LT(engine::Vec::Dot(ambulance.transform().forward(), {0, 0, 1}), -0.9f);
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
}

TEST_F(PlayLevels, PrisonerTruckGlidesOntoThePickupAndIsReleasedWithThePrisoners) {
  world.Play(GameModes::Snow, 2);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  CarController& truck = *world.Vehicle();
  // The controls going off is the first sign of the glide here, so it ends the drive in place of
  // the parking bar.
  ASSERT_TRUE(world.DriveUntil([&] { return !world.ControlsOn(); }, 30));
  EXPECT_TRUE(truck.rigid->isKinematic()); // gliding onto the pickup spot
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("DropOff"); }, 3));
  EXPECT_TRUE(world.ControlsOn());
  // The same truck as before, released in place and not spawned anew.
  EXPECT_FALSE(truck.rigid->isKinematic());
  EXPECT_TRUE(world.Shown("Prisoners"));
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
}

TEST_F(PlayLevels, CarrierDeliversItsDummyCargo) {
  world.Play(GameModes::Career, 4);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  ASSERT_TRUE(world.RunUntil([&] { return world.Level().JobIndex() == 1; }, 5));
  engine::GameObject& carrier = world.Vehicle()->gameObject();
  // Each mount must hold exactly one child: none means that cargo is missing, two that it was put
  // there twice.
  for (const char* cargo : {"JeepSpawnPt", "TankSpawnPt"})
    EXPECT_EQ(carrier.transform().Find(cargo)->childCount(), 1) << cargo;
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 40));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
}

TEST_F(PlayLevels, TankLevelEndsWithTheShot) {
  world.Play(GameModes::Career, 5);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  // The scouting jeep meets a cut scene on the way, which freezes it until the scene ends.
  ASSERT_TRUE(world.DriveUntil([] { return GamePlaySceneWorld::Shown("CutScene"); }, 20));
  EXPECT_FALSE(world.ControlsOn());
  ASSERT_TRUE(world.RunUntil([] { return !GamePlaySceneWorld::Shown("CutScene"); }, 3));
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_FALSE(world.Shown("CutSceneProp"));
  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 45));
  ASSERT_TRUE(world.RunUntil([&] { return world.Level().JobIndex() == 1; }, 5));

  ASSERT_TRUE(world.DriveUntil([] { return GamePlaySceneWorld::Shown("FadeImage"); }, 40));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("Shoot"); }, 3));
  CarController& tank = *world.Vehicle();
  EXPECT_TRUE(tank.rigid->isKinematic());
  EXPECT_TRUE(world.Shown("TankScope"));
  EXPECT_FALSE(world.Shown("ControlsPanel"));
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_FALSE(world.CompletePanelOpen());

  world.Script().Tap("Shoot");
  world.Frames(3);
  EXPECT_TRUE(world.Shown("HitVFX"));
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 3));
}

void Load(GamePlaySceneWorld& world, const LevelCase& c) {
  if (c.mode == GameModes::Free)
    world.PlayFree(c.level - 1);
  else
    world.Play(c.mode, c.level);
}

class EveryLevel : public PlayLevels, public ::testing::WithParamInterface<LevelCase> {};

// The data check's last word: each level as authored plays from its first job to its end, by a
// driver who follows the guide line, within the level's time.
TEST_P(EveryLevel, TheRouteDriverPlaysItToTheCompletePanelInTime) {
  Load(world, GetParam());
  const double start = engine::Time::GameTime();
  EXPECT_TRUE(world.PlayThrough(GetParam().budget));
  fmt::print("{}: {:.1f} s\n", GetParam().name, engine::Time::GameTime() - start);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// The levels ask for steering and braking: with the throttle held and nothing else, a run into
// the scenery ends most of the Career and Snow levels short of their end, even given twice the
// route driver's time.
TEST(ThrottleOnly, FailsMostOfTheModesLevels) {
  const int failed = CountModesLevels([](const LevelCase& c) {
    GamePlaySceneWorld attempt;
    Load(attempt, c);
    if (!attempt.PlayThrough(2 * c.budget, GamePlaySceneWorld::Driving::Throttle)) return true;
    fmt::print("{} finished on the throttle alone\n", c.name);
    return false;
  });
  EXPECT_GE(failed, 8);
}

} // namespace

// What the levels do with data that is out of range or incomplete: the error is reported and
// the level goes on as far as it can, never reading outside a table or through an empty
// reference.
#include "engine/core/Objects.hpp"
#include "engine/platform/Prefs.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Puts faulty level data into the test world and checks that the log names the fault while the
// level keeps running. StoredIndex cases make an index too large before or while a level starts,
// and the error is counted straight afterwards. Missing cases build a one-job level from JSON
// fragments, set the vehicle down on the object in question, tap Shoot and count the warning at
// the end. Both suites finish with RunOn, which looks for an exception report. The two plain tests
// cover what must be undone, or left alone, when a step is cut short.
class Mends : public ::testing::Test {
protected:
  // Declared before the log, so the world is built before the capture starts and is still there
  // when the capture ends.
  GamePlaySceneWorld world;
  engine::ScopedLogCapture log;

  // Counts matching lines, not matches: a line that holds the fragment twice adds one. The search
  // is case-sensitive and ignores the log level, so a fragment should be specific enough to match
  // no unrelated line.
  long Lines(const std::string& fragment) {
    long count = 0;
    for (const auto& line : log->Lines())
      count += line.message.find(fragment) != std::string::npos;
    return count;
  }
  // Runs on, shooting once, with the Home key pressed at the end: no line of the engine's
  // exception report may follow.
  void RunOn() {
    // Gives delayed steps three seconds to come due before the key press. The count below covers
    // the whole capture, so an exception logged before this call fails the test as well.
    world.RunSeconds(3);
    world.Script().PressKey(engine::KeyCode::Home);
    world.Frames(3);
    EXPECT_EQ(Lines("Exception"), 0);
  }
};

// The setup has to start the level itself, because the test counts the error as soon as it
// returns.
struct StoredIndexCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters,
  // digits or underscores, as GoogleTest demands.
  const char* name;
  std::function<void(GamePlaySceneWorld&)> setUp;
  const char* error;
  bool plays; // entry 0 is played
};

class StoredIndex : public Mends, public ::testing::WithParamInterface<StoredIndexCase> {};

TEST_P(StoredIndex, OutOfRangeIsReportedAndEntryZeroPlays) {
  GetParam().setUp(world);
  // Exactly one: an index looked up again and reported each time would fail here. The count comes
  // before RunOn, so the report must already be made at the start of the level.
  EXPECT_EQ(Lines(GetParam().error), 1);
  // An empty list has no entry 0 to fall back on. That case expects no vehicle, yet it must still
  // get through RunOn.
  EXPECT_EQ(GamePlaySceneWorld::Vehicle() != nullptr, GetParam().plays);
  RunOn();
}

INSTANTIATE_TEST_SUITE_P(
    Data, StoredIndex,
    ::testing::Values(StoredIndexCase{"SelectedMode",
                                      [](GamePlaySceneWorld& w) {
                                        // The mode is written directly and the scene loaded by
                                        // hand, so the value 7 reaches the scene's start as it
                                        // stands. With 3 modes the valid indices are 0 to 2.
                                        GameData::Instance().SelectedMode =
                                            static_cast<GameModes>(7);
                                        engine::SceneManager::LoadScene("GamePlay");
                                        w.Frame();
                                      },
                                      "gameModes has no entry 7 (it has 3); using entry 0", true},
                      StoredIndexCase{"FreeLevelsInGamePlay",
                                      [](GamePlaySceneWorld& w) { w.Play(GameModes::Free, 1); },
                                      "the mode's Levels is empty", false},
                      StoredIndexCase{"VehicleselCount",
                                      [](GamePlaySceneWorld& w) {
                                        // Patched before Play, so that the level starts with the
                                        // changed field. The expected error names entry 9, which
                                        // shows that the stored count picks the entry here and not
                                        // the level 1 given to Play.
                                        w.PatchScene("GamePlayHandler", [](engine::Json& f) {
                                          f["Modeselction"] = 2;
                                        });
                                        engine::Prefs::SetInt("VehicleselCount", 9);
                                        w.Play(GameModes::Career, 1);
                                      },
                                      "the mode's Levels has no entry 9 (it has 5); using entry 0",
                                      true},
                      StoredIndexCase{"LevelsEnv",
                                      [](GamePlaySceneWorld& w) {
                                        // Cuts the table to one entry. Levels count from 1 and
                                        // entries from 0, so level 3 asks for entry 2 and falls
                                        // back to entry 0.
                                        w.PatchScene("EnvironmentHandler", [](engine::Json& f) {
                                          f["LevelsEnv"] =
                                              engine::Json::parse(R"([{"ObjsToDisable": []}])");
                                        });
                                        w.Play(GameModes::Career, 3);
                                      },
                                      "LevelsEnv has no entry 2 (it has 1); using entry 0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The strings are pieces of JSON that PlayOneJob puts into its level. Each row disturbs one thing,
// so that the warning can be tied to it.
struct MissingCase {
  const char* name;
  // Starts with a comma when not empty, because it continues a list that already has an entry.
  // levelFields does the same after the level's other fields.
  std::string jobObjects;
  std::string jobFields; // the vehicle type and what follows it
  std::string levelFields;
  engine::Vector3 driveTo; // where the vehicle is put, when it is there
  // A fragment of the warning, matched anywhere in a line. It must not occur in another warning of
  // the same run, or the count becomes 2.
  const char* warning;
};

class Missing : public Mends, public ::testing::WithParamInterface<MissingCase> {};

// Reported once, the step skipped, and the level plays on.
TEST_P(Missing, IsReportedOnceAndTheStepIsSkipped) {
  const MissingCase& c = GetParam();
  world.PlayOneJob(c.jobObjects, c.jobFields, c.levelFields);
  world.Frame();
  // Rows without a vehicle template or a spawn point may have nothing to move, so the vehicle is
  // looked for first.
  if (GamePlaySceneWorld::Vehicle()) GamePlaySceneWorld::MoveTo(c.driveTo);
  world.RunSeconds(2);
  // Shows the button whatever the row left out, so that the taps have something to hit even where
  // no scope brought it up.
  world.Screens().SetActive_ShootTankBtn(true);
  world.Script().Tap("Shoot");
  world.Frames(4);
  // The second tap repeats the step. A warning given per shot would then be counted twice and fail
  // the check below.
  world.Script().Tap("Shoot");
  RunOn();
  EXPECT_EQ(Lines(c.warning), 1);
}

// The trigger is 6 by 3 by 8 and centred at height 1.5, so it reaches from the ground to 3 and
// from z 16 to 24. A vehicle put at z 20 is in the middle of it. The reference 20 points to the
// child with that id.
const std::string kSpot = R"(, {"name": "TankTargetSpot", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
    {"type": "TankTargetSpot", "fields": {"target": {"ref": 20}}}],
  "children": [{"id": 20, "name": "Target", "position": [0, 0.55, 0]}]})";
// Shared by two rows that differ in the vehicle type and the level fields. DropOff starts
// inactive, as the place to drive to after the pickup.
const std::string kPrisonerPickup = R"(, {"name": "Pickup", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
    {"type": "PrisonerTrigger", "fields": {"ParkingSpot": {"ref": 20}}}],
  "children": [{"id": 20, "name": "DropOff", "active": false}]})";

// The rows use a type number without a template (9), a null or empty field, a vehicle or level
// without the needed part, or a component whose references are left out. The last row gives the
// renderer one material where a second is wanted.
INSTANTIATE_TEST_SUITE_P(
    Data, Missing,
    ::testing::Values(
        MissingCase{"VehicleTemplate", "", "9", "", {}, "vehicle template"},
        MissingCase{"SpawnPoint", "", R"(0, "SpawnPoint": null)", "", {}, "spawn point"},
        MissingCase{"Tasks", "", R"(0, "Tasks": [])", "", {0, 0.55f, 5}, "task (Tasks)"},
        MissingCase{"Jobs", "", "0", R"(, "Jobs": [])", {}, "job (Jobs)"},
        MissingCase{"CommonObjects",
                    kPrisonerPickup,
                    "5",
                    R"(, "CommonObjects": null)",
                    {0, 0.65f, 20},
                    "level's CommonObjects"},
        MissingCase{"Prisoners", kPrisonerPickup, "0", "", {0, 0.55f, 20}, "prisoners aboard"},
        MissingCase{"TankScope", kSpot, "0", "", {0, 0.55f, 20}, "tank scope"},
        MissingCase{"BarrierArm",
                    R"(, {"name": "Gate", "position": [0, 0, 20], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 4]}},
            {"type": "Checkpost"}]})",
                    "0",
                    "",
                    {0, 0.55f, 20},
                    "barrier arm"},
        MissingCase{"CoinVisuals",
                    R"(, {"name": "Coins", "position": [0, 0, 20], "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 2, "height": 4}},
            {"type": "CollectCoins"}]})",
                    "0",
                    "",
                    {0, 0.55f, 20},
                    "pack parts"},
        MissingCase{"ZoneMarker",
                    R"(, {"name": "Zone", "position": [0, 0, 20], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8]}},
            {"type": "VehicleParkTrigger"}]})",
                    "0",
                    "",
                    {0, 0.55f, 20},
                    "zone marker"},
        MissingCase{"TargetTankMaterials",
                    R"(, {"id": 20, "name": "EnemyTank", "components": [
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["EnemyTank"]}},
            {"type": "EnemyTankDestroy", "fields": {"renderer": {"ref": 20, "component": "MeshRenderer"}}}]})",
                    "0",
                    "",
                    {0, 0.55f, 0},
                    "second material"}),
    [](const auto& info) { return std::string(info.param.name); });

// The firing spot's glide froze the vehicle and hid the controls; without a scope nothing would
// bring them back.
TEST_F(Mends, AFiringSpotReachedWithoutAScopeGivesTheControlsBack) {
  world.PlayOneJob(kSpot);
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  world.RunSeconds(2);
  // The three are separate states: with any one left over, the player would be stuck although the
  // others look right.
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_TRUE(world.Shown("ControlsPanel"));
  EXPECT_FALSE(world.Vehicle()->rigid->isKinematic());
}

// The fade runs on the overlay, not on the pickup: its step finds the pickup gone and does
// nothing.
TEST_F(Mends, APickupGoneBeforeItsFadeCoversDoesNothing) {
  world.PlayOneJob(R"(, {"name": "Pickup", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
      {"type": "AmbulanceTrigger", "fields": {"ParkingSpot": {"ref": 20}}}],
    "children": [{"id": 20, "name": "DropOff", "active": false}]})");
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  // Asserted, because destroying the pickup before the fade has begun would not test the fade's
  // step at all.
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("FadeImage"); }, 1));
  engine::Destroy(world.Find("Pickup"));
  world.RunSeconds(2.5);
  EXPECT_EQ(Lines("Exception"), 0);
  // Leaves out the first letter to match both "Error" and "error".
  EXPECT_EQ(Lines("rror"), 0);
  // The overlay must clear itself although the object that started the fade is gone.
  EXPECT_FALSE(world.Shown("FadeImage"));
}

} // namespace

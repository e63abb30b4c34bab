// The gameplay controller and the job sequence in the real "GamePlay" scene: the level's light
// and season, the snow and minimap riding on the vehicle, the glide, the Home-key skip and the
// once-only objective and complete panel.
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

class Controller : public ::testing::Test {
protected:
  GamePlaySceneWorld world;
  engine::ScopedLogCapture log;

  // Career level 1 replaced by two jobs of a Green jeep, "Job1" at the origin with a parking
  // zone 20 m ahead that ends it behind the advert popup, and "Job2" 10 m to the side.
  void PlayTwoJobs() {
    world.engine().assets().AddTemplateText("Levels/Career/Level1", R"({"object": {
      "id": 1, "name": "TestLevel", "components": [{"type": "LevelProperties", "fields": {
        "Jobs": [{"ref": 10, "component": "VehicleJobs"}, {"ref": 30, "component": "VehicleJobs"}],
        "CommonObjects": {"ref": 2}}}],
      "children": [{"id": 2, "name": "CommonObjects"},
        {"id": 10, "name": "Job1", "active": false, "components": [{"type": "VehicleJobs",
          "fields": {"SpawnPoint": {"ref": 11}, "Tasks": [{"ParkingPt": {"ref": 12}}], "VehicleType": 0}}],
          "children": [{"id": 11, "name": "SpawnPoint1", "position": [0, 0.55, 0]},
            {"id": 12, "name": "Zone", "position": [0, 0, 20], "components": [
              {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 8], "center": [0, 1.5, 0]}},
              {"type": "VehicleParkTrigger", "fields": {"Parent": {"ref": 13}, "showInterstitial": true}}],
              "children": [{"id": 13, "name": "Marker"}]}]},
        {"id": 30, "name": "Job2", "active": false, "components": [{"type": "VehicleJobs",
          "fields": {"SpawnPoint": {"ref": 31}, "Tasks": [{"ParkingPt": {"ref": 31}}], "VehicleType": 0}}],
          "children": [{"id": 31, "name": "SpawnPoint2", "position": [10, 0.55, 0]}]}]}})");
    world.Play(GameModes::Career, 1);
  }
};

struct SeasonCase {
  GameModes mode;
  float light;
  const char* ground; // texture of the shared ground material
};

class Season : public Controller, public ::testing::WithParamInterface<SeasonCase> {};

// The light follows the mode, the textures the level's weather.
TEST_P(Season, LightAndEnvironmentFollowTheLevel) {
  world.Play(GetParam().mode, 1);
  EXPECT_FLOAT_EQ(world.Find("DirectionalLight").GetComponent<engine::Light>()->intensity,
                  GetParam().light);
  EXPECT_EQ(engine::Material::Load("EnvGround")->mainTexture()->name(), GetParam().ground);
  EXPECT_FALSE(world.Shown("SnowParticle")); // "GamePlay" is a Career-mode scene
}

INSTANTIATE_TEST_SUITE_P(Modes, Season,
                         ::testing::Values(SeasonCase{GameModes::Career, 1.5f, "Ground_Summer"},
                                           SeasonCase{GameModes::Snow, 0.75f, "Ground_Winter"}));

struct FreeSeasonCase {
  int vehicle; // the yard's stored vehicle index
  const char* ground;
  bool snow;
};

void PrintTo(const FreeSeasonCase& c, std::ostream* os) { *os << "vehicle " << c.vehicle; }

class FreeSeason : public Controller, public ::testing::WithParamInterface<FreeSeasonCase> {};

// In the free-mode scene the yard's vehicle index decides the season: from the sixth on, winter.
TEST_P(FreeSeason, TheYardsVehicleIndexPicksTheSeason) {
  engine::Prefs::SetInt("VehicleselCount", GetParam().vehicle);
  GameData::Instance().SelectedMode = GameModes::Free;
  engine::SceneManager::LoadScene("FreeMode");
  world.Frame();
  EXPECT_EQ(engine::Material::Load("EnvGround")->mainTexture()->name(), GetParam().ground);
  EXPECT_EQ(world.Shown("SnowParticle"), GetParam().snow);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, FreeSeason,
                         ::testing::Values(FreeSeasonCase{4, "Ground_Summer", false},
                                           FreeSeasonCase{5, "Ground_Winter", true}));

TEST_F(Controller, ASnowModeSceneCarriesTheSnowAndEveryJobTheMinimapOnTheVehicle) {
  world.PatchScene("GamePlayHandler", [](engine::Json& f) { f["Modeselction"] = 1; });
  world.Play(GameModes::Snow, 1);
  engine::Transform& vehicle = world.Vehicle()->transform();
  EXPECT_TRUE(world.Shown("SnowParticle"));
  EXPECT_EQ(world.Find("SnowParticle").transform().parent(), &vehicle);
  engine::Transform& camera = world.Find("MiniMapCamera").transform();
  EXPECT_EQ(camera.parent(), &vehicle);
  EXPECT_TRUE(world.Shown("MiniMapCamera"));
  EXPECT_NEAR(engine::Vec::Dot(camera.forward(), vehicle.up()), -1, 1e-4); // straight down
  EXPECT_EQ(world.Find("MiniMapArrow").transform().parent(), &vehicle);
}

// Also a glide already under way waits: a step of no time leaves the pose alone.
TEST_F(Controller, TheGlideStandsStillWhileTheGameIsPaused) {
  world.Play(GameModes::Career, 1);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  engine::GameObject& target = world.Create("Target");
  target.transform().SetPosition({5, 0.55f, 10});
  engine::Time::SetTimeScale(0);
  world.Frame();
  const engine::Vector3 from = world.Vehicle()->transform().position();
  world.Handler().ParkVehicleOnTarget(&target.transform());
  world.RunSeconds(2);
  EXPECT_EQ(world.Vehicle()->transform().position(), from);
  EXPECT_FALSE(world.ControlsOn());
  engine::Time::SetTimeScale(1);
  world.RunSeconds(0.8);
  EXPECT_EQ(world.Vehicle()->transform().position(), target.transform().position());
  EXPECT_TRUE(world.Vehicle()->rigid->isKinematic()); // the glide releases nothing
}

// A developer skip kept in the game: the next job starts, the old vehicle stays where it was.
TEST_F(Controller, TheHomeKeySkipsTheJobAndLeavesItsVehicleStanding) {
  world.Play(GameModes::Career, 4);
  CarController* first = world.Vehicle();
  world.Script().PressKey(engine::KeyCode::Home);
  world.Frames(2);
  EXPECT_EQ(world.Level().JobIndex(), 1);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_NE(world.Vehicle(), first);
}

TEST_F(Controller, TheNextJobHidesTheFinishedOne) {
  PlayTwoJobs();
  world.Script().PressKey(engine::KeyCode::Home);
  world.Frames(2);
  ASSERT_EQ(world.Level().JobIndex(), 1);
  EXPECT_FALSE(world.Find("Job1").activeSelf());
  EXPECT_FALSE(world.Shown("Zone")); // its zone no longer waits for a vehicle
  EXPECT_TRUE(world.Find("Job2").activeSelf());
}

// The popup runs on the zone, and the skip hides the zone's job before the popup is through.
TEST_F(Controller, TheHomeKeyDuringTheJobsAdvertPopupTakesThePopupAway) {
  PlayTwoJobs();
  GamePlaySceneWorld::MoveTo({0, 0.55f, 20});
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::Shown("LoadingAdPopopPanel"); }, 6));
  world.RunSeconds(0.5);
  world.Script().PressKey(engine::KeyCode::Home);
  world.Frames(2);
  ASSERT_EQ(world.Level().JobIndex(), 1);
  EXPECT_FALSE(world.Shown("LoadingAdPopopPanel"));
  world.RunSeconds(3);
  EXPECT_FALSE(world.Shown("LoadingAdPopopPanel"));
  EXPECT_EQ(world.Level().JobIndex(), 1); // the cut-off popup ends nothing
}

TEST_F(Controller, TheObjectiveShowsOnceAndTheCompletePanelOpensOnce) {
  world.Play(GameModes::Career, 2);
  EXPECT_EQ(world.Find("ObjectiveText").GetComponent<engine::Text>()->text,
            "Park the jeep, then bring the officers' car to its bay.");
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  world.Script().PressKey(engine::KeyCode::Home);
  world.RunSeconds(4); // the second job's start cut scene
  ASSERT_NE(world.Vehicle(), nullptr);
  EXPECT_FALSE(world.Shown("ObjectivePanel"));
  EXPECT_TRUE(world.ControlsOn());

  world.Script().PressKey(engine::KeyCode::Home);
  world.Frames(2);
  ASSERT_TRUE(world.CompletePanelOpen());
  world.Screens().CollectedCoins = 1000;
  world.Script().PressKey(engine::KeyCode::Home); // a second completion call
  world.Frames(2);
  world.Screens().LevelCompletePopup(0); // and the tank shot's
  EXPECT_EQ(world.Find("CompleteCoins").GetComponent<engine::Text>()->text, "0");
  EXPECT_TRUE(world.Shown("RccCam"));
}

} // namespace

// The tank's one shot (camera bounce, explosion, fade into the complete panel) and the scrolling
// of its track with its travel.
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/UIManager.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/DummyTankChain.hpp"
#include "game/vehicles/TankChain.hpp"
#include "game/vehicles/TankShoot.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The bounce rises to the full 1.5 degrees at half time and settles back at rest.
constexpr const char* kGun = R"({"name": "TankGun", "components": [{"type": "TankShoot",
  "fields": {"Camera": {"ref": 202}, "CamAnim": [[0, 0], [0.5, 1], [1, 0]], "duration": 1}}]})";

// Opens with a comma because it is appended to a component list that already has entries. The
// matIndex of 1 picks TankTrack, the second shared material, so TankBody in slot 0 is not the one
// that scrolls.
constexpr const char* kTrack = R"(,
  {"type": "MeshRenderer", "fields": {"sharedMaterials": ["TankBody", "TankTrack"]}},
  {"type": "TankChain", "fields": {"chainRenderer": {"ref": 1}, "matIndex": 1}})";

class Tank : public ::testing::Test {
protected:
  void SetUp() override {
    // Both materials are registered by name before the template that refers to them is used. The
    // tests later load TankTrack by that name and read the scroll from its texture offset.
    for (const char* name : {"TankBody", "TankTrack"})
      Material::Add(std::make_shared<Material>(name));
    world.AddTemplate("Vehicles/Tank", gameplay_scene::Jeep("Tank", kTrack));
    world.Load({.objects = {kGun}});
  }

  // Counts the voices the mixer still lists for a clip. Voices of earlier shots stay in the count,
  // so the tests expect running totals: 1, 2, then 3 explosions.
  static int Playing(const std::string& clip) {
    int count = 0;
    for (const HeardVoice& voice : AudioMixer::Current().Voices())
      count += voice.clip->name() == clip;
    return count;
  }
  // Takes a child name or a slash-separated path under the canvas, and also finds inactive
  // children, which the checks for a closed panel rely on. The result is dereferenced at once, so
  // the name must exist.
  static GameObject& Screen(const char* name) {
    return GameplayWorld::Find("ScreenCanvas").transform().Find(name)->gameObject();
  }
  // The bounce as a pitch of the camera, degrees (negative: up).
  static float CameraPitch() {
    // Euler angles may come back as 0 to 360; DeltaAngle wraps them around zero, so a pitch of
    // 358.5 reads as -1.5.
    return Mathf::DeltaAngle(0, GameplayWorld::Find("Camera").transform().localEulerAngles().x);
  }
  // The press lands in the next frame; the pulse is the frame after it.
  void Shoot() {
    GameplayWorld::Script().Tap("Shoot");
    world.Frames(2);
  }

  GameplayWorld world;
};

TEST_F(Tank, EachShotBouncesSoundsAndFadesAndTheCompletePanelOpensOnce) {
  UIManager::Instance()->CollectedCoins = 1500;
  Shoot();
  EXPECT_EQ(Playing("Explosion"), 1);
  EXPECT_LT(CameraPitch(), 0);
  EXPECT_TRUE(Screen("FadeImage").activeSelf());

  world.RunSeconds(1);
  Shoot(); // within the fade: it starts again
  EXPECT_EQ(Playing("Explosion"), 2);
  // Now about 2.5 s after the first shot but only 1.5 s after the second. A first fade still
  // running would have opened the panel at 2 s; the next 0.6 s takes the second fade past its own
  // 2 s.
  world.RunSeconds(1.5);
  EXPECT_FALSE(Screen("LevelCompletePanel").activeSelf()) << "the first fade was cancelled";
  world.RunSeconds(0.6);
  EXPECT_TRUE(Screen("LevelCompletePanel").activeSelf());
  EXPECT_FALSE(Screen("FadeImage").activeSelf());
  EXPECT_EQ(Screen("LevelCompletePanel/CompleteCoins").GetComponent<Text>()->text, "1500");
  EXPECT_EQ(Playing("Complete"), 1);

  Shoot();
  // Longer than a whole fade, so a second opening of the panel would have happened and sounded by
  // now.
  world.RunSeconds(2.5);
  EXPECT_EQ(Playing("Explosion"), 3) << "no cooldown";
  EXPECT_EQ(Playing("Complete"), 1) << "the panel opens once";
}

TEST_F(Tank, TheBounceFollowsItsCurveInGameTimeWhileTheFadeRunsOn) {
  Shoot();
  // Shoot has already run one frame of the bounce, so one frame is taken off to land on the
  // curve's peak at 0.5 s.
  world.RunSeconds(0.5 - TestWorld::kFrame);
  EXPECT_NEAR(CameraPitch(), -1.5f, 0.01f) << "the curve's peak at half the duration";
  Time::SetTimeScale(0);
  world.RunSeconds(1);
  EXPECT_NEAR(CameraPitch(), -1.5f, 0.01f);
  Time::SetTimeScale(1);
  // Game time since the shot is now 0.5 + 0.6 = 1.1 s, past the bounce's 1 s, while the frames add
  // up to 2.1 s, past the fade's 2 s.
  world.RunSeconds(0.6);
  EXPECT_NEAR(CameraPitch(), 0, 1e-3f) << "the curve's end";
  EXPECT_TRUE(Screen("LevelCompletePanel").activeSelf()) << "2 s of frames, paused or not";
}

TEST_F(Tank, TheTrackScrollsWithTheTanksSpeedAndTravelDirection) {
  CarController& tank = world.Spawn({0, GameplayWorld::kRestHeight, 0}, 0, "Vehicles/Tank");
  auto track = Material::Load("TankTrack");
  // Compares the offset before and after, so whatever the track scrolled earlier drops out of the
  // result.
  auto scrolledOver = [&](double seconds) {
    const float before = track->mainTextureOffset().y;
    world.RunSeconds(seconds);
    return track->mainTextureOffset().y - before;
  };
  world.RunSeconds(0.5);
  EXPECT_NEAR(scrolledOver(1), 0, 1e-4f) << "standing still";

  // The 8 s hold covers the 6 s run-up and the 1 s measurement. Its last second falls in the 1.5 s
  // run further down, which leaves half a second without input before reversing.
  GameplayWorld::Script().Hold("Throttle", 8);
  world.RunSeconds(6);
  ASSERT_NEAR(tank.speed, tank.maxSpeed, 0.5f);
  EXPECT_NEAR(scrolledOver(1), 0.02f * tank.speed, 0.01f) << "0.02 a second per km/h";

  world.RunSeconds(1.5); // released
  GameplayWorld::Script().Hold("Reverse", 6);
  world.RunSeconds(5);
  ASSERT_LT(tank.signedSpeed, -5);
  // The tank reverses faster than 5 km/h, so in one second the track must go back by more than
  // 0.02 x 5 = 0.1.
  EXPECT_LT(scrolledOver(1), -0.02f * 5);
}

// Each frame: frame time x speed (km/h) x travel direction x multiplier / 50.
TEST_F(Tank, EachFrameTheTrackMovesByItsSpeedTravelDirectionAndMultiplier) {
  CarController& tank = world.Spawn({0, GameplayWorld::kRestHeight, 0}, 0, "Vehicles/Tank");
  world.Frame();
  auto& chain = *tank.GetComponent<TankChain>();
  auto& travel = *tank.GetComponent<DeltaPosition>();
  // A multiplier other than 1 shows in the result: at 25 km/h the track moves 25 x 2 / 50 = 1 a
  // second instead of 0.5.
  chain.speedMultiplier = 2;
  auto frames = [&](const char* when) {
    for (int frame = 0; frame < 16; ++frame) {
      const float before = chain.offset.y;
      // Direction is read before the frame and the speed after it, because the track's step uses
      // the direction left by the previous frame together with the current speed.
      const float direction = travel.Direction;
      world.Frame();
      ASSERT_NEAR(chain.offset.y - before,
                  static_cast<float>(TestWorld::kFrame) * tank.speed * direction * 2 / 50, 2e-6f)
          << when;
      ASSERT_EQ(Material::Load("TankTrack")->mainTextureOffset(), chain.offset);
    }
  };
  GameplayWorld::Script().Hold("Throttle", 3);
  world.RunSeconds(3);
  ASSERT_GT(tank.speed, 15);
  frames("forward");
  world.RunSeconds(1);
  GameplayWorld::Script().Hold("Reverse", 5);
  world.RunSeconds(5);
  ASSERT_LT(tank.signedSpeed, -5);
  frames("backward");
}

TEST_F(Tank, ATrackWithoutItsRendererOrMaterialIsLoggedOnceAndStandsStill) {
  struct Case {
    const char* name;
    const char* track;
    const char* error;
  };
  // Each case breaks the track in one way: no renderer at all, a slot past the end, and a negative
  // slot. The error text is the part of the message that follows the common prefix.
  const Case cases[] = {
      {"NoRenderer", R"(, {"type": "TankChain"})", "it has no renderer"},
      {"BadSlot", R"(, {"type": "MeshRenderer", "fields": {"sharedMaterials": ["TankBody"]}},
        {"type": "TankChain", "fields": {"chainRenderer": {"ref": 1}, "matIndex": 3}})",
       "the renderer of 'BadSlot(Clone)' has no material 3 (matIndex; it has 1)"},
      {"NegativeSlot", R"(, {"type": "MeshRenderer", "fields": {"sharedMaterials": ["TankBody"]}},
        {"type": "TankChain", "fields": {"chainRenderer": {"ref": 1}, "matIndex": -1}})",
       "the renderer of 'NegativeSlot(Clone)' has no material -1"}};
  ScopedLogCapture log;
  std::vector<CarController*> tanks;
  for (const Case& c : cases) {
    world.AddTemplate(std::string("Vehicles/") + c.name, gameplay_scene::Jeep(c.name, c.track));
    // The tanks stand 10 units apart along z, at 0, 10 and 20.
    tanks.push_back(
        &world.Spawn({0, GameplayWorld::kRestHeight, 10.0f * static_cast<float>(tanks.size())}, 0,
                     std::string("Vehicles/") + c.name));
  }
  auto& dummy = world.Create("DummyTank");
  dummy.AddComponent<DeltaPosition>();
  dummy.AddComponent<DummyTankChain>().RotateChains = true;
  GameplayWorld::Script().Hold("Throttle", 2);
  world.RunSeconds(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string prefix =
        fmt::format("TankChain on '{}(Clone)' cannot scroll its track: ", cases[i].name);
    // Two seconds are many frames, so exactly one line shows that the error is not repeated every
    // frame.
    EXPECT_EQ(LinesStartingWith(*log, prefix), 1) << cases[i].name;
    EXPECT_TRUE(log->Contains(LogLevel::Error, prefix + cases[i].error)) << cases[i].name;
    EXPECT_GT(tanks[i]->speed, 8) << "the tank still drives";
  }
  EXPECT_EQ(LinesStartingWith(
                *log, "DummyTankChain on 'DummyTank' cannot scroll its track: it has no renderer"),
            1);
  EXPECT_EQ(log->Count(LogLevel::Error), std::size(cases) + 1) << "nothing else fails";
  // TankBody is the only material of the two bad-slot tanks. Its untouched offset shows that a bad
  // index is not clamped to a slot that exists.
  EXPECT_EQ(Material::Load("TankBody")->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(Tank, ABounceOfNoDurationEndsAtOnceEvenWhilePaused) {
  auto& gun = GameplayWorld::Find<TankShoot>("TankGun");
  gun.duration = 0;
  // Ending at 1 instead of 0 tells a finished bounce apart from one that never ran, which would
  // leave the camera at rest.
  gun.CamAnim = AnimationCurve::Linear(0, 0, 1, 1); // ends on the full bounce
  Time::SetTimeScale(0);
  Shoot();
  world.Frames(3);
  const Quaternion pose = GameplayWorld::Find("Camera").transform().localRotation();
  // With no duration and no game time passing, elapsed time over duration would be 0 / 0, and a
  // NaN would spread into the rotation.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(std::isfinite(pose[i])) << i;
  EXPECT_NEAR(CameraPitch(), -1.5f, 1e-3f);
  // The time scale is set through a static call and not on this test's world, so it is put back
  // before the test ends.
  Time::SetTimeScale(1);
}

} // namespace

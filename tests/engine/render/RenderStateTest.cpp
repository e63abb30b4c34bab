// Screen, quality levels, cameras, particle playback and lines: the state the game sets and
// reads while nothing is drawn.
#include "engine/render/RenderState.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/support/TestWorld.hpp"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The members are made in the order they stand: the folder first, since the world is given its
// path, and the constructor body registers the render types once the world is there. On the way
// out the world goes before the folder it was pointed at.
class RenderStateTest : public ::testing::Test {
protected:
  RenderStateTest() { RegisterRenderTypes(); }
  engine::test::TempFolder assets; // no project settings: the engine's defaults
  TestWorld world{assets.Path().string()};
};

TEST_F(RenderStateTest, TheScreenStartsFullHdAndRefusesAnEmptyResolution) {
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  Screen::SetResolution(1440, 810, true);
  // Capturing starts after the valid change, so the warning found below can come only from the
  // refused one. It names the size as width x height, and the 1440x810 set before stays in force.
  ScopedLogCapture log;
  Screen::SetResolution(0, 810, true);
  EXPECT_EQ(Screen::width(), 1440);
  EXPECT_EQ(Screen::height(), 810);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "0x810"));
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
}

TEST_F(RenderStateTest, QualityLevelsAreClampedToTheDefaultSix) {
  EXPECT_EQ(QualitySettings::names().size(), 6u);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  // Six levels are numbered 0 to 5: 2 is taken as it is, -1 becomes 0 and 9 becomes 5.
  for (auto [set, expected] : {std::pair{2, 2}, {-1, 0}, {9, 5}}) {
    QualitySettings::SetQualityLevel(set);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), expected) << set;
  }
}

TEST(QualityLevels, TheProjectNamesItsOwnLevels) {
  engine::test::TempFolder assets;
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the world is made on that folder.
  std::ofstream(assets / "project.json") << R"({"qualityLevels": ["Low", "Medium", "High"]})";
  TestWorld world(assets.Path().string());
  EXPECT_THAT(QualitySettings::names(), ElementsAre("Low", "Medium", "High"));
  // The level at the start is the last one: index 2 of three here, as it is 5 of the default six.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(RenderStateTest, TheMainCameraIsTheFirstEnabledOneTaggedSoAndCamerasGoByDepth) {
  auto& overlay = world.Spawn<Camera>("Overlay");
  overlay.depth = 5;
  // Tagged and made before the chase camera, but switched off, so a search that looked at the tag
  // alone would give this one.
  auto& off = world.Spawn<Camera>("Off");
  off.gameObject().SetTag("MainCamera");
  off.SetEnabled(false);
  auto& chase = world.Spawn<Camera>("Chase");
  chase.gameObject().SetTag("MainCamera");
  chase.depth = -1;
  EXPECT_EQ(Camera::main(), &chase);
  // Depth -1 comes before depth 5, though the overlay was made first; the disabled camera is not
  // listed.
  EXPECT_THAT(Camera::allCameras(), ElementsAre(&chase, &overlay));
  chase.gameObject().SetActive(false);
  // Of the two cameras left, the overlay has no tag and the other tagged one is disabled, so there
  // is no main camera.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderStateTest, ACameraWithoutViewDistanceSeesNothingAndStaysACamera) {
  auto& camera = world.Spawn<Camera>("Main Camera");
  EXPECT_TRUE(camera.HasViewVolume());
  camera.farClipPlane = 0;
  EXPECT_FALSE(camera.HasViewVolume());
  // A far plane at the near plane encloses nothing either, so the volume needs far beyond near,
  // not just above zero.
  camera.farClipPlane = camera.nearClipPlane;
  EXPECT_FALSE(camera.HasViewVolume());
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  world.Frame();
}

TEST_F(RenderStateTest, ParticlesPlayWhenShownRunOnGameTimeAndStopWithTheirChildren) {
  auto& snow = world.Create("Snow");
  // The object is off while it is put together, so it is showing it, further down, that starts the
  // playback.
  snow.SetActive(false);
  auto& burst = snow.AddComponent<ParticleSystem>();
  burst.loop = false;
  burst.duration = 1;
  auto& flakes = world.Create("Flakes");
  flakes.transform().SetParent(&snow.transform());
  auto& child = flakes.AddComponent<ParticleSystem>();
  snow.SetActive(true);
  EXPECT_TRUE(burst.isPlaying());
  // At time scale 0 these 64 frames add no game time, so none of the one second is used up.
  Time::SetTimeScale(0);
  world.Frames(64);
  Time::SetTimeScale(1);
  EXPECT_TRUE(burst.isPlaying());
  // A frame is 1/64 s: 63 of them fall just short of the duration, and the next one completes it.
  world.Frames(63);
  EXPECT_TRUE(burst.isPlaying());
  world.Frame();
  EXPECT_TRUE(burst.isStopped()); // not looping: over after its duration
  EXPECT_TRUE(child.isPlaying());
  burst.Play();
  burst.Stop();
  EXPECT_TRUE(child.isStopped());
  child.Play(false);
  flakes.SetActive(false);
  EXPECT_TRUE(child.isStopped());
}

// Its particles follow the time it has been emitting, which runs on across the turn of a loop
// (else every loop would start with the sky empty again) and starts afresh with a new play.
TEST_F(RenderStateTest, ALoopingSystemEmitsOnAcrossTheTurnOfItsLoop) {
  auto& snow = world.Spawn<ParticleSystem>("Snow");
  snow.duration = 1;
  world.Frames(96);
  EXPECT_TRUE(snow.isPlaying());
  // 96 frames make 1.5 s: the time within the loop has turned over at 1 and stands at 0.5, while
  // the emitting time runs on to 1.5.
  EXPECT_NEAR(snow.time(), 0.5, 1e-6);
  EXPECT_NEAR(snow.emittingFor(), 1.5, 1e-9);
  // Without a fresh start at the new play the 32 frames below would bring the emitting time to 2,
  // not 0.5.
  snow.Stop();
  snow.Play();
  world.Frames(32);
  EXPECT_NEAR(snow.emittingFor(), 0.5, 1e-9);
}

TEST_F(RenderStateTest, ALineKeepsItsPointsWhenResizedAndRefusesPointsOutsideIt) {
  auto& line = world.Spawn<LineRenderer>("Guide");
  line.SetPositionCount(2);
  line.SetPosition(1, {1, 2, 3});
  // Growing from two points to three keeps point 1, and the point added is zero.
  line.SetPositionCount(3);
  EXPECT_THAT(line.positions(), ElementsAre(Vector3(0), Vector3(1, 2, 3), Vector3(0)));
  std::vector<Vector3> path{{5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}};
  // Four points for a line of three: the first three are taken, the fourth is dropped and the
  // count stays.
  line.SetPositions(path);
  EXPECT_THAT(line.positions(), ElementsAre(Vector3(5, 0, 0), Vector3(6, 0, 0), Vector3(7, 0, 0)));
  ScopedLogCapture log;
  line.SetPosition(3, {9, 9, 9});
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "index 3 is outside the line's 3 points"));
}

} // namespace

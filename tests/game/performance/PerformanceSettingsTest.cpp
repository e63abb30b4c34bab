/*
 * Checks how a device's memory and core count select a performance profile and how that profile
 * reaches the rest of the game. A test overrides the device first and then starts the settings
 * component, which applies quality, frame rate and resolution and leaves the chosen profile in
 * static state. Camera and prop adapters and the tween gate read that state later, so the order of
 * device, start and consumer matters throughout. The static profile also outlives the component,
 * which lets several tests destroy it straight after the start.
 */
#include "engine/anim/TweenPlayer.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/GC.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderState.hpp"
#include "game/performance/PerformanceAdapter.hpp"
#include "tests/game/performance/PerformanceTestSupport.hpp"

namespace {

using engine::QualitySettings;
using engine::Screen;

class DeviceProfile : public PerformanceTest {};

// Memory sets the class, with inclusive upper limits at 1024, 2048, 3072, 4096 and 6144 MB.
// Between 2049 and 6144 MB a device with 4 cores drops to class 1, whereas 5 cores keep the class
// of its memory. Above 6144 MB the cores no longer count, so even a single core gives class 5.
TEST_F(DeviceProfile, MemoryAndCoresSortTheDeviceIntoItsClass) {
  struct Case {
    int megabytes, cores, expected;
  };
  for (const Case c : {Case{512, 8, 0},
                       {1024, 8, 0},
                       {1025, 8, 1},
                       {2048, 8, 1},
                       {2049, 4, 1},
                       {2049, 5, 2},
                       {3072, 8, 2},
                       {3073, 8, 3},
                       {4096, 4, 1},
                       {4096, 5, 3},
                       {4097, 8, 4},
                       {6144, 5, 4},
                       {6144, 4, 1},
                       {6145, 2, 5},
                       {16384, 1, 5}}) {
    SetDevice(c.megabytes, c.cores);
    EXPECT_EQ(PerformanceSettings::GetPerformanceIndex(), c.expected)
        << c.megabytes << " MB, " << c.cores << " cores";
  }
}

// The fourth value of a row scales both screen sides: 1920 x 0.75 = 1440 and 1080 x 0.75 = 810.
TEST_F(DeviceProfile, StartingAppliesTheRowOfTheDeviceClass) {
  struct Case {
    int megabytes, cores, screenHeight;
    PerformanceSettings::PerformanceData row;
    int quality, width, height;
  };
  const Case cases[] = {
      {1024, 8, 1080, {0, 26, 80, 0.75f, false, false, false}, 0, 1440, 810},
      {1024, 8, 1081, {0, 26, 80, 0.75f, false, false, false}, 0, 1440, 810}, // 810.75 truncated
      {2048, 8, 1080, {0, 28, 100, 0.8f, false, false, false}, 0, 1536, 864},
      {3072, 8, 1080, {1, 30, 120, 0.9f, false, false, false}, 1, 1728, 972},
      {4096, 8, 1080, {2, 30, 160, 1.0f, true, true, true}, 2, 1920, 1080},
      {6144, 8, 1080, {3, 40, 200, 1.0f, true, true, true}, 3, 1920, 1080},
      {8192, 2, 1080, {3, 60, 300, 1.0f, true, true, true}, 3, 1920, 1080},
  };
  for (const Case& c : cases) {
    // The case before left its profile and a possibly reduced screen behind, so both are set back.
    // The screen starts windowed, so the full-screen check proves that the start switched it.
    PerformanceSettings::ResetForTests();
    Screen::SetResolution(1920, c.screenHeight, false);
    SetDevice(c.megabytes, c.cores);
    engine::Destroy(StartProfile().gameObject());
    EXPECT_EQ(PerformanceSettings::CurrentProfile, c.row) << c.megabytes;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << c.megabytes;
    EXPECT_EQ(engine::Application::targetFrameRate(), c.row.TargetFPS);
    EXPECT_EQ(Screen::width(), c.width) << c.megabytes;
    EXPECT_EQ(Screen::height(), c.height) << c.megabytes;
    EXPECT_TRUE(Screen::fullScreen());
  }
}

// Scaling the reduced size again would give 1440 x 0.75 = 1080 wide; the second start must work
// from the 1920 it first saw.
TEST_F(DeviceProfile, ASecondStartInTheRunScalesTheFirstSizeNotTheReducedOne) {
  SetDevice(1024, 8);
  engine::Destroy(StartProfile().gameObject());
  StartProfile(); // the start-up scene loaded again
  EXPECT_EQ(Screen::width(), 1440);
  EXPECT_EQ(Screen::height(), 810);
}

TEST_F(DeviceProfile, AdaptersTakeTheProfileOfTheMomentTheyAct) {
  auto& early = world.Spawn<engine::Camera>("Early camera");
  auto& earlyAdapter = early.gameObject().AddComponent<PerformanceAdapter>();
  earlyAdapter.Optimize(); // before any start: the all-zero profile
  EXPECT_EQ(early.farClipPlane, 0);
  EXPECT_FALSE(early.HasViewVolume()) << "sees nothing, and nothing fails";
  world.Frame();

  SetDevice(2048, 8);
  StartProfile();
  // The same adapter acts again and now gets 100 instead of 0, so it must read the profile on each
  // call rather than keep the one it met first.
  earlyAdapter.Optimize();
  EXPECT_EQ(early.farClipPlane, 100);

  auto& prop = world.Create("Crates");
  auto& propAdapter = prop.AddComponent<PerformanceAdapter>();
  propAdapter.Type = PerformanceType::ExtraProps;
  propAdapter.Optimize();
  EXPECT_FALSE(prop.activeSelf()) << "no extra props on class 1";

  // A new adapter is of the camera type, as the early one showed; with no camera on its object it
  // does nothing and logs no error.
  auto& noCamera = world.Create("No camera").AddComponent<PerformanceAdapter>();
  noCamera.Optimize();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(DeviceProfile, AdaptersFromSceneDataActWhenCreated) {
  world.scenes().SetBuildList({"Level"});
  world.scenes().AddSceneText("Level", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"},
      {"type": "PerformanceAdapter", "fields": {"OnAwake": true, "Type": 0}}]},
    {"name": "Props", "components": [
      {"type": "PerformanceAdapter", "fields": {"OnAwake": true, "Type": 1}}]}]})");
  struct Case {
    int megabytes;
    float farClip;
    bool props;
  };
  for (const Case c : {Case{8192, 300, true}, {1024, 80, false}}) {
    // The profile has to be chosen before the scene loads, because these adapters act once, on
    // creation, and would otherwise use the previous one.
    SetDevice(c.megabytes, 8);
    StartProfile();
    engine::SceneManager::LoadScene("Level");
    world.Frame();
    auto* camera = engine::FindFirstObjectByType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->farClipPlane, c.farClip) << c.megabytes;
    EXPECT_EQ(engine::GameObject::Find("Props") != nullptr, c.props) << c.megabytes;
  }
}

// The gate decides when a player is created. Without a chosen profile the all-zero one applies,
// whose animation flag is false, so even an 8192 MB device starts with the player off; with a
// profile, 3072 MB is still refused and 4096 MB is the first size here that passes.
TEST_F(DeviceProfile, TweenPlayersStartOnlyOnProfilesWithExtraInterfaceAnimations) {
  struct Case {
    int megabytes;
    bool profileChosen, playing;
  };
  for (const Case c :
       {Case{8192, false, false}, {1024, true, false}, {3072, true, false}, {4096, true, true}}) {
    PerformanceSettings::ResetForTests();
    SetDevice(c.megabytes, 8);
    if (c.profileChosen) engine::Destroy(StartProfile().gameObject());
    auto& player = world.Spawn<engine::TweenPlayer>("Highlight");
    EXPECT_EQ(player.enabled(), c.playing) << c.megabytes << (c.profileChosen ? "" : " unchosen");
    player.SetEnabled(true); // a component that switches it on later gets past the gate
    EXPECT_TRUE(player.enabled());
  }
}

TEST_F(DeviceProfile, LowMemoryFreesAssetsOnlyWhileTheSettingsAreEnabled) {
  auto& settings = StartProfile();
  // Later counts are compared with this one, so collections made before it do not matter.
  const int collections = engine::GC::CollectionCount();
  engine::Application::NotifyLowMemory();
  EXPECT_EQ(engine::GC::CollectionCount(), collections + 1);

  settings.SetEnabled(false);
  engine::Application::NotifyLowMemory();
  EXPECT_EQ(engine::GC::CollectionCount(), collections + 1);
  // Switched on again first, so that the last check tests the destruction itself; a component
  // still disabled would ignore the notice anyway.
  settings.SetEnabled(true);
  engine::Destroy(settings.gameObject());
  world.Frame();
  engine::Application::NotifyLowMemory();
  EXPECT_EQ(engine::GC::CollectionCount(), collections + 1) << "gone with its component";
}

} // namespace

/*
 * Runs a frame rate label, an animator remover and an angle probe in a simulated world and checks
 * what they leave behind. The display comes from scene data, so its fields are filled by the scene
 * loader, while the other tools are added to objects directly. Frames of chosen length drive the
 * display and the probe, and the results are read from public fields, the overlay or the
 * application.
 */
#include "engine/anim/Animator.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/math/Quat.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderState.hpp"
#include "engine/ui/Overlay.hpp"
#include "game/performance/FPSDisplay.hpp"
#include "game/performance/RemoveAnimator.hpp"
#include "game/performance/TestScript.hpp"
#include "tests/game/performance/PerformanceTestSupport.hpp"

#include <cmath>

namespace {

class DeveloperAids : public PerformanceTest {
protected:
  // The static Instance outlives a test; if it stayed set, the next test's display would count as
  // a second one and remove itself.
  DeveloperAids() { FPSDisplay::Instance.Reset(); }

  FPSDisplay& MakeDisplay(bool customFrames, int frameRate) {
    world.scenes().SetBuildList({"Scene"});
    world.scenes().AddSceneText("Scene", R"({"objects": [{"name": "FPS", "components": [
      {"type": "FPSDisplay", "fields": {"SetCustomFrames": )" +
                                             std::string(customFrames ? "true" : "false") +
                                             R"(, "frameRate": )" + std::to_string(frameRate) +
                                             "}}]}]}");
    engine::SceneManager::LoadScene("Scene");
    // A display kept from an earlier load can be found too, so the newest is taken from the end.
    return *engine::FindObjectsByType<FPSDisplay>().back();
  }
};

TEST_F(DeveloperAids, TheFrameRateLabelSmoothsTheFrameTimeAndSitsInTheTopStrip) {
  engine::Application::SetTargetFrameRate(30);
  FPSDisplay& display = MakeDisplay(false, 60);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30) << "no custom frame rate";
  EXPECT_EQ(display.rect, (engine::Rect{0, 0, 1920, 21}));
  EXPECT_EQ(display.style.fontSize, 63);
  EXPECT_EQ(display.style.alignment, engine::TextAnchor::UpperLeft);

  world.Frame(0);
  EXPECT_TRUE(engine::Overlay::Current().LastFrame().empty()) << "nothing measured yet";

  // Enough frames for the smoothed time to settle: 0.02 s is 20.0 ms, and 1 / 0.02 is 50 fps.
  world.Frames(400, 1.0 / 50);
  EXPECT_NEAR(display.deltaTime, 0.02, 1e-6);
  const auto& drawn = engine::Overlay::Current().LastFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "20.0 ms (50 fps)");
  EXPECT_EQ(drawn[0].style.normal.textColor, engine::Color(1, 0, 0, 1));
}

// 31.25 and 62.5 are exact in binary and so true halves; rounding to even would print 31.2 and 62.
TEST_F(DeveloperAids, TheLabelRoundsHalvesAwayFromZero) {
  EXPECT_EQ(FPSDisplay::FormatLabel(0.03125f, 62.5f), "31.3 ms (63 fps)");
  EXPECT_EQ(FPSDisplay::FormatLabel(0.0400f, 25.0f), "40.0 ms (25 fps)");
}

TEST_F(DeveloperAids, ASecondDisplaySetsItsFrameRateAndThenRemovesItself) {
  FPSDisplay& first = MakeDisplay(true, 45);
  world.Frame();
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  EXPECT_EQ(FPSDisplay::Instance.Get(), &first);

  // A Ref turns false once its object is destroyed, where a plain reference would dangle.
  engine::Ref<FPSDisplay> second(&MakeDisplay(true, 20));
  world.Frames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(engine::Application::targetFrameRate(), 20) << "applied when it was created";
  EXPECT_EQ(FPSDisplay::Instance.Get(), &first) << "kept across the load";
}

TEST_F(DeveloperAids, RemoveAnimatorTakesTheAnimatorAwayAtOnce) {
  auto& object = world.Create("Truck");
  object.AddComponent<engine::Animator>();
  auto& tool = object.AddComponent<RemoveAnimator>();
  // No frame runs before the check, so a removal deferred to the end of the frame would fail here.
  tool.Remove();
  EXPECT_EQ(object.GetComponent<engine::Animator>(), nullptr);
  tool.Remove(); // none left: nothing happens
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

// The probe faces +z. For (-2, 0, -2) the unit direction is about (-0.707, 0, -0.707), which gives
// a dot of -0.707, an angle of 135 and, being on the left, a signed angle of -135. A target on the
// probe itself has no direction and must give zeros, not NaN.
TEST_F(DeveloperAids, TestScriptMeasuresTheWayToItsTarget) {
  struct Case {
    engine::Vector3 target;
    float simple, signed_, dot;
  };
  auto& probe = world.Spawn<TestScript>("Probe");
  auto& target = world.Create("Target").transform();
  probe.target = &target;
  for (const Case& c :
       {Case{{3, 0, 0}, 90, 90, 0}, Case{{-3, 0, 0}, 90, -90, 0}, Case{{0, 0, 5}, 0, 0, 1},
        Case{{-2, 0, -2}, 135, -135, -std::sqrt(0.5f)}, Case{{0, 0, 0}, 0, 0, 0}}) {
    target.SetPosition(c.target);
    world.Frame();
    EXPECT_NEAR(probe.simple, c.simple, 1e-3) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(probe.signed_, c.signed_, 1e-3) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(probe.dot, c.dot, 1e-5) << c.target.x << "," << c.target.z;
  }
}

} // namespace

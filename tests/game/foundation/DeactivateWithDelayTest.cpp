// Switching an object off a set time of game time after it starts.
#include "game/foundation/DeactivateWithDelay.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Time.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class DeactivateWithDelayTest : public FoundationTest {
protected:
  DeactivateWithDelayTest() {
    AddGameScenes(world, {{"GamePlay", R"({"objects":[{"name":"Hint","components":[
      {"type":"DeactivateWithDelay","fields":{"delayDuration":1.0}}]}]})"}});
    SceneHandler::LoadScene(AllScenes::GamePlay);
    hint = engine::GameObject::Find("Hint");
  }

  TestWorld world;
  engine::GameObject* hint = nullptr;
};

// It starts in the first frame (game time 1/64), so the second of delay ends in frame 65.
TEST_F(DeactivateWithDelayTest, SwitchesOffAfterItsDelayOnceOnly) {
  ASSERT_NE(hint, nullptr);
  world.Frames(64);
  EXPECT_TRUE(hint->activeSelf());
  world.Frame();
  EXPECT_FALSE(hint->activeSelf());

  hint->SetActive(true);
  world.RunSeconds(3);
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(DeactivateWithDelayTest, TheDelayStandsStillWhileTheTimeScaleIsZero) {
  world.Frames(32);
  engine::Time::SetTimeScale(0);
  world.Frames(640);
  EXPECT_TRUE(hint->activeSelf());
  engine::Time::SetTimeScale(1);
  world.Frames(32);
  EXPECT_TRUE(hint->activeSelf());
  world.Frame();
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(DeactivateWithDelayTest, ItsMethodCanBeCalledByName) {
  auto* component = hint->GetComponent<DeactivateWithDelay>();
  EXPECT_TRUE(engine::InvokeBoundMethod(component, "DelayOnDeactivation", {}));
  EXPECT_FALSE(hint->activeSelf());
}

} // namespace

// Scene data names the foundation's components and fills their fields.
#include "engine/core/Objects.hpp"
#include "game/foundation/DataVisualizer.hpp"
#include "game/foundation/NewBehaviourScript.hpp"
#include "game/foundation/SlowMotion.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class FoundationTypesTest : public FoundationTest {
protected:
  TestWorld world;
};

TEST_F(FoundationTypesTest, SceneDataCreatesEachComponentByName) {
  // The fields arrive as text, numbers and booleans, and the type in a namespace is named with a
  // dot. NewBehaviourScript has no fields at all, which must be accepted.
  AddGameScenes(world, {{"Splash", R"({"objects":[{"name":"Tools","components":[
    {"type":"SlowMotion","fields":{"resetKey":"T","timeScaleMultiplier":0.5}},
    {"type":"NewBehaviourScript"},
    {"type":"DataManagementX.DataVisualizer"},
    {"type":"DeactivateWithDelay","fields":{"delayDuration":2}},
    {"type":"GameManager","fields":{"fromGameplayNextLevel":true}}]}]})"}});
  // The capture has to be in place before the load, because errors about types or fields would be
  // logged while the scene is being built.
  engine::ScopedLogCapture log;
  SceneHandler::LoadScene(AllScenes::Splash);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  auto* slow = engine::FindFirstObjectByType<SlowMotion>();
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->resetKey, engine::KeyCode::T);
  // The scene data does not mention this field, so it must keep its default.
  EXPECT_EQ(slow->combination, engine::KeyCode::LeftShift);
  EXPECT_EQ(slow->timeScaleMultiplier, 0.5f);
  EXPECT_NE(engine::FindFirstObjectByType<NewBehaviourScript>(), nullptr);
  EXPECT_NE(engine::FindFirstObjectByType<DataManagementX::DataVisualizer>(), nullptr);
  // No frame has run yet, so loading alone must have set the instance.
  EXPECT_TRUE(GameManager::instance->fromGameplayNextLevel);
}

} // namespace

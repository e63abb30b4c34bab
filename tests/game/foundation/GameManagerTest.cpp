// The run-long manager: the first one survives scene loads with its flag, later copies remove
// themselves.
#include "engine/core/Objects.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// The manager sits under a grouping object in the menu scene, as scene data may place it.
constexpr const char* kMenuWithManager = R"({"objects":[{"name":"Managers","children":[
  {"name":"GameManager","components":[{"type":"GameManager"}]}]}]})";

class GameManagerTest : public FoundationTest {
protected:
  GameManagerTest() { AddGameScenes(world, {{"MainMenu", kMenuWithManager}}); }
  TestWorld world;
};

TEST_F(GameManagerTest, FirstManagerSurvivesSceneLoadsAndACopyOnReloadRemovesItself) {
  SceneHandler::LoadScene(AllScenes::MainMenu);
  engine::Ref<GameManager> first = GameManager::instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform().parent(), nullptr);
  first->fromGameplayNextLevel = true;

  SceneHandler::LoadScene(AllScenes::GamePlay);
  ASSERT_TRUE(first);
  SceneHandler::LoadScene(AllScenes::MainMenu);
  world.Frame();

  EXPECT_TRUE(first);
  EXPECT_EQ(GameManager::instance, first);
  EXPECT_TRUE(GameManager::instance->fromGameplayNextLevel);
  EXPECT_EQ(engine::FindObjectsByType<GameManager>(true).size(), 1u);
  EXPECT_NE(engine::GameObject::Find("Managers"), nullptr);
  for (auto* root : world.scenes().ActiveScene()->GetRootGameObjects())
    EXPECT_NE(root->name(), "GameManager") << "the copy removes its whole object";
}

} // namespace

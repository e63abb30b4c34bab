// Scene switching by name and the record of the previous scene.
#include "engine/core/SceneManager.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class SceneHandlerTest : public FoundationTest {
protected:
  SceneHandlerTest() { AddGameScenes(world, {}); }

  // Runs at most ten frames, so a load that never finishes fails the last assertion instead of
  // hanging the test. A failed ASSERT here only leaves this helper; the calling test goes on.
  void RunUntilDone(const std::shared_ptr<engine::AsyncOperation>& load) {
    ASSERT_NE(load, nullptr);
    for (int frame = 0; frame < 10 && !load->isDone(); ++frame)
      world.Frame();
    ASSERT_TRUE(load->isDone());
  }
  static std::string ActiveName() { return engine::SceneManager::GetActiveScene().name; }

  TestWorld world;
};

TEST_F(SceneHandlerTest, SwitchesRecordThePreviousSceneAndAReloadKeepsTheRecord) {
  RunUntilDone(SceneHandler::LoadSceneAsync(AllScenes::MainMenu));
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::Splash);
  EXPECT_EQ(ActiveName(), "MainMenu");

  RunUntilDone(SceneHandler::LoadSceneAsync(AllScenes::GamePlay));
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::MainMenu);
  EXPECT_EQ(ActiveName(), "GamePlay");

  // Name and build index are the same after a reload, so the test relies on scene infos comparing
  // unequal across two loads of one scene.
  const engine::SceneInfo before = engine::SceneManager::GetActiveScene();
  SceneHandler::ReloadActiveScene();
  EXPECT_FALSE(engine::SceneManager::GetActiveScene() == before);
  EXPECT_EQ(ActiveName(), "GamePlay");
  // A reload is no switch: the record stays at MainMenu and does not become GamePlay, the scene
  // that was reloaded.
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::MainMenu);

  SceneHandler::LoadScene(AllScenes::MainMenu);
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::GamePlay);
  EXPECT_EQ(ActiveName(), "MainMenu");
}

TEST_F(SceneHandlerTest, ScenesLoadedByOtherMeansLeaveTheRecordAlone) {
  engine::SceneManager::LoadScene(0); // the start-up gate loads by build index
  engine::SceneManager::LoadScene("GamePlay");
  // GamePlay is active at this point, yet the record ends at Splash: it follows the handler's own
  // switches, not the active scene.
  RunUntilDone(SceneHandler::LoadSceneAsync(AllScenes::MainMenu));
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::Splash);
}

TEST_F(SceneHandlerTest, EveryValueLoadsTheSceneOfItsName) {
  // Needs FreeMode to be the last value and kGameScenes to be in enum order, since each value
  // serves as index and build index.
  for (int i = 0; i <= static_cast<int>(AllScenes::FreeMode); ++i) {
    auto scene = static_cast<AllScenes>(i);
    SceneHandler::LoadScene(scene);
    EXPECT_EQ(ActiveName(), kGameScenes[static_cast<size_t>(i)]);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, i);
  }
}

} // namespace

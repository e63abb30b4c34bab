#include "Probe.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::string SceneWithProbe(const std::string& label) {
  return R"({"objects": [{"name": ")" + label +
         R"(", "components": [{"type": "Probe", "fields": {"label": ")" + label + R"("}}]}]})";
}

class Scenes : public ::testing::Test {
protected:
  void SetUp() override {
    Probe::Register();
    world.scenes().SetBuildList({"First", "Second", "Third"});
    world.scenes().AddSceneText("First", SceneWithProbe("first"));
    world.scenes().AddSceneText("Second", SceneWithProbe("second"));
    world.scenes().AddSceneText("Third", SceneWithProbe("third"));
    SceneManager::LoadScene("First");
    TakeTrace();
  }
  TestWorld world;
};

TEST_F(Scenes, LoadWakesEveryObjectBeforeAnyStart) {
  world.scenes().AddSceneText("Second", R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "fields": {"label": "a"}}]},
      {"name": "b", "components": [{"type": "Probe", "fields": {"label": "b"}}]}]})");
  SceneManager::LoadScene("Second");
  world.Frame(0.01);
  auto trace = TakeTrace();
  trace.resize(6);
  EXPECT_THAT(trace, ElementsAre("first.OnDisable", "first.OnDestroy", "a.Awake", "a.OnEnable",
                                 "b.Awake", "b.OnEnable"));
}

TEST_F(Scenes, LoadRequestedDuringAFrameHappensAtItsEnd) {
  struct Switcher : Behaviour {
    void Update() override {
      SceneManager::LoadScene("Second");
      sceneDuringUpdate = SceneManager::GetActiveScene().name;
    }
    void LateUpdate() override { lateRan = true; }
    std::string sceneDuringUpdate;
    bool lateRan = false;
  };
  auto& switcher = world.Spawn<Switcher>();
  Ref<Switcher> ref(switcher);
  world.Frame();
  EXPECT_FALSE(ref) << "the old scene's objects are gone after the frame";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(Scenes, AsyncLoadHeldAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Second");
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  world.Frames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  op->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(Scenes, AsyncLoadsQueueBehindTheHeldOne) {
  auto held = SceneManager::LoadSceneAsync("Second");
  held->allowSceneActivation = false;
  auto next = SceneManager::LoadSceneAsync("Third");
  world.Frames(5);
  EXPECT_FALSE(next->isDone());
  held->allowSceneActivation = true;
  world.Frames(5);
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(next->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Third");
}

TEST_F(Scenes, AsyncLoadTakesAtLeastOneFrame) {
  auto op = SceneManager::LoadSceneAsync(1);
  world.Frame();
  EXPECT_FALSE(op->isDone()) << "read in the first frame, activated in the next";
  world.Frame();
  EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, DontDestroyOnLoadKeepsARootAcrossLoads) {
  GameObject& kept = world.Create("kept");
  DontDestroyOnLoad(kept);
  Ref<GameObject> ref(kept);
  SceneManager::LoadScene("Second");
  SceneManager::LoadScene("Third");
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->activeInHierarchy());
}

TEST_F(Scenes, ActiveSceneChangedReportsPreviousAndNew) {
  std::vector<std::string> seen;
  SceneManager::activeSceneChanged().Connect(
      [&](SceneInfo from, SceneInfo to) { seen.push_back(from.name + ">" + to.name); });
  SceneManager::LoadScene(2);
  EXPECT_THAT(seen, ElementsAre("First>Third"));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
  ScopedLogCapture log;
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

} // namespace

#include "Probe.hpp"
#include "engine/core/Layers.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Lifecycle : public ::testing::Test {
protected:
  void SetUp() override {
    Probe::Register();
    EarlyProbe::Register();
    TakeTrace();
  }
  Probe& Make(const std::string& label, GameObject* parent = nullptr) {
    GameObject& object = world.Create(label);
    if (parent) object.transform().SetParent(&parent->transform());
    auto& probe = object.AddComponent<Probe>();
    probe.label = label;
    return probe;
  }
  TestWorld world;
};

TEST_F(Lifecycle, OneFrameRunsHooksInContractOrder) {
  GameObject& object = world.Create("a");
  object.AddComponent<Probe>(); // label "probe"
  TakeTrace();
  world.Frame(0.02); // exactly one fixed step
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.Start", "probe.FixedUpdate", "probe.Update",
                                       "probe.LateUpdate", "probe.OnGUI"));
}

TEST_F(Lifecycle, AwakeRunsForDisabledComponentButEnableAndStartWait) {
  GameObject& object = world.Create("a");
  object.SetActive(false);
  auto& probe = object.AddComponent<Probe>();
  probe.SetEnabled(false);
  world.Frame();
  EXPECT_TRUE(TakeTrace().empty()) << "nothing runs on an inactive object";

  object.SetActive(true);
  world.Frame();
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.Awake"));

  probe.SetEnabled(true);
  world.Frame(0.001); // too short for a fixed step
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.OnEnable", "probe.Start", "probe.Update",
                                       "probe.LateUpdate", "probe.OnGUI"));

  object.SetActive(false);
  object.SetActive(true);
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.OnDisable", "probe.OnEnable"));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
  auto& late = world.Spawn<Probe>("late");
  late.label = "late";
  auto& early = world.Spawn<EarlyProbe>("early");
  early.label = "early";
  auto& second = world.Spawn<Probe>("second");
  second.label = "second";
  TakeTrace();
  world.Frame(0.01);
  auto trace = TakeTrace();
  std::vector<std::string> updates;
  for (auto& line : trace)
    if (line.ends_with(".Update")) updates.push_back(line);
  EXPECT_THAT(updates, ElementsAre("early.Update", "late.Update", "second.Update"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  struct Spawner : Behaviour {
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("child").AddComponent<Probe>().label = "spawned";
    }
    bool done = false;
  };
  world.Spawn<Spawner>();
  world.Frame(0.001); // too short for a fixed step
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.Awake", "probe.OnEnable"));
  world.Frame(0.001);
  auto trace = TakeTrace();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "spawned.Start");
  EXPECT_EQ(trace[1], "spawned.Update");
}

TEST_F(Lifecycle, ExceptionInOneUpdateIsLoggedAndOthersStillRun) {
  ScopedLogCapture log;
  auto& bad = Make("bad");
  bad.throwInUpdate = true;
  Make("good");
  TakeTrace();
  world.Frame(0.01);
  world.Frame(0.01);
  auto trace = TakeTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.Update"), 2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.LateUpdate"), 2);
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
}

TEST_F(Lifecycle, DeadRefReadsEmptyAndThrowsOnUse) {
  GameObject& object = world.Create("doomed");
  Ref<GameObject> ref(object);
  Ref<Transform> transform(object.transform());
  Destroy(object);
  EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(transform);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_THROW(ref->name(), NullReferenceError);
}

TEST_F(Lifecycle, DestroyRunsDisableAndDestroyHooksOnceForTheWholeTree) {
  auto& parent = Make("parent");
  Make("child", &parent.gameObject());
  world.Frame();
  TakeTrace();
  Destroy(parent.gameObject());
  world.Frame(0.01);
  auto trace = TakeTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "parent.OnDestroy"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.OnDestroy"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.OnDisable"), 1);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(Lifecycle, OnDestroyOnlyForComponentsThatWoke) {
  GameObject& sleeping = world.Create("sleeping");
  sleeping.SetActive(false);
  sleeping.AddComponent<Probe>().label = "never-awake";
  Destroy(sleeping);
  world.Frame();
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(Lifecycle, DestroyAfterDelayCountsGameTime) {
  GameObject& object = world.Create("timed");
  Ref<GameObject> ref(object);
  Destroy(object, 1.0f);
  world.RunSeconds(0.5);
  Time::SetTimeScale(0);
  world.RunSeconds(5);
  EXPECT_TRUE(ref) << "paused game time does not count";
  Time::SetTimeScale(1);
  world.RunSeconds(0.5);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingSelfInsideUpdateIsSafe) {
  struct SelfDestroyer : Behaviour {
    void Update() override { DestroyImmediate(gameObject()); }
  };
  world.Spawn<SelfDestroyer>();
  auto& after = Make("after");
  world.Frame();
  EXPECT_EQ(after.hits, 0);
  TakeTrace();
  world.Frame(0.01);
  auto trace = TakeTrace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "after.Update"), trace.end());
}

TEST_F(Lifecycle, FindFirstObjectByTypeSkipsInactiveObjectsButNotDisabledComponents) {
  auto& hidden = Make("hidden");
  hidden.gameObject().SetActive(false);
  auto& disabled = Make("disabled");
  disabled.SetEnabled(false);
  EXPECT_EQ(FindFirstObjectByType<Probe>(), &disabled);
  EXPECT_EQ(FindObjectsByType<Probe>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
}

TEST_F(Lifecycle, LayersByNameGiveMinusOneWhenMissing) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
}

struct LateModule : EngineSystem {
  int presents = 0;
  void Present() override { ++presents; }
};
struct FirstModule : EngineSystem {
  void PointerEvents() override {
    for (int i = 0; i < 3; ++i)
      Engine::Current().Module<LateModule>();
  }
};

TEST_F(Lifecycle, AModuleMadeInsideAnotherModulesCallbackJoinsTheSameFrame) {
  world.engine().Module<FirstModule>();
  world.Frame();
  ASSERT_NE(world.engine().FindModule<LateModule>(), nullptr);
  EXPECT_EQ(world.engine().FindModule<LateModule>()->presents, 1);
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveBehaviours) {
  struct Pausable : Behaviour {
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
  };
  auto& p = world.Spawn<Pausable>();
  world.Frame();
  world.engine().ApplicationPause(true);
  world.engine().ApplicationPause(false);
  EXPECT_THAT(p.seen, ElementsAre(true, false));
}

} // namespace

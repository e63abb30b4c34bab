/*
 * Checks the order in which the engine calls component hooks, and that objects may be created,
 * switched off or destroyed in the middle of those calls. Probe components append lines such as
 * "probe.Update" to a shared trace, which TakeTrace returns and empties, so a test usually clears
 * it just before the step it examines. Frames are advanced by hand through TestWorld with chosen
 * durations, which decide whether a fixed step falls into the frame. The later tests destroy
 * objects from within their own hooks, during a scene unload and during teardown, and make signal
 * subscribers throw.
 */
#include "Probe.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/SceneManager.hpp"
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
    // The trace is not part of the world, so lines left by an earlier test are thrown away here.
    TakeTrace();
  }
  // The label is set after AddComponent, so on an active object Awake and OnEnable are still
  // traced under the default "probe". Tests that compare labels call TakeTrace after this.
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
  // With the object inactive, adding the component runs no hook. Awake then depends only on the
  // object, while OnEnable and Start also need the component to be enabled.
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

  // Both hooks follow at once from SetActive, with no frame in between.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.OnDisable", "probe.OnEnable"));
}

TEST_F(Lifecycle, SwitchedOffAndOnAgainBeforeItsTurnStartsOnce) {
  Probe& probe = Make("probe");
  // Each of the two pairs enables the probe anew before its first frame. Start must still run once
  // and not once for each time it was enabled.
  probe.SetEnabled(false);
  probe.SetEnabled(true);
  probe.gameObject().SetActive(false);
  probe.gameObject().SetActive(true);
  TakeTrace();
  world.Frame(0.001);
  EXPECT_THAT(TakeTrace(),
              ElementsAre("probe.Start", "probe.Update", "probe.LateUpdate", "probe.OnGUI"));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
  // The plain probe is created first on purpose, so "early" can come out ahead only through the
  // execution order of its type.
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
      // Awake and OnEnable run inside AddComponent, before the label is assigned, so the first
      // frame traces them as "probe". Start and Update wait for the next frame and appear as
      // "spawned".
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
  // The faulty probe is made first, so its exception comes before the good probe's turn in the
  // frame.
  bad.throwInUpdate = true;
  Make("good");
  TakeTrace();
  world.Frame(0.01);
  world.Frame(0.01);
  auto trace = TakeTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.Update"), 2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "good.LateUpdate"), 2);
  // One error for each of the two frames: a component that throws is called again in the next
  // frame and not switched off.
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
}

TEST_F(Lifecycle, DeadRefReadsEmptyAndThrowsOnUse) {
  GameObject& object = world.Create("doomed");
  Ref<GameObject> ref(object);
  // A reference to a component ends together with the object that owns it.
  Ref<Transform> transform(object.transform());
  Destroy(object);
  EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(transform);
  EXPECT_EQ(ref.Get(), nullptr);
  // Reading a dead reference as a bool or through Get is allowed; only the arrow throws.
  EXPECT_THROW(ref->name(), NullReferenceError);
}

TEST_F(Lifecycle, DestroyRunsDisableAndDestroyHooksOnceForTheWholeTree) {
  auto& parent = Make("parent");
  Make("child", &parent.gameObject());
  // This frame lets both probes wake and start, so that the trace taken after it leaves only what
  // the destruction causes.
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
  // The object was inactive before the probe was added, so Awake never ran and no OnDestroy is
  // owed.
  sleeping.AddComponent<Probe>().label = "never-awake";
  Destroy(sleeping);
  world.Frame();
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(Lifecycle, DestroyAfterDelayCountsGameTime) {
  GameObject& object = world.Create("timed");
  Ref<GameObject> ref(object);
  Destroy(object, 1.0f);
  // Half a second counts before the pause and half after it, which makes up the delay of 1.0; the
  // five seconds at time scale 0 add nothing.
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
  // Spawned before "after", the destroyer removes itself while a later behaviour still waits for
  // its Update in the same frame.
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
  // "hidden" was created first, so getting "disabled" back proves that the inactive object was
  // skipped and not merely listed later.
  EXPECT_EQ(FindFirstObjectByType<Probe>(), &disabled);
  // Passing true includes inactive objects, so both probes are counted.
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
  // The value 1 shows that a module created in PointerEvents is already reached by Present in the
  // same frame.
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

namespace {

// Destroys its own object at once from the hook named in `when`.
class SelfDestroyer : public Behaviour {
public:
  // Tests assign this after AddComponent. For "Awake" and "OnEnable" the object must therefore be
  // inactive at first, or the hook would have passed before the name was set.
  std::string when;

protected:
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }

private:
  void Maybe(const char* hook) {
    // Nothing follows the destroy call, because this component belongs to the object being
    // destroyed and its members must not be touched afterwards.
    if (when == hook) DestroyImmediate(gameObject());
  }
};

TEST_F(Lifecycle, AHookThatDestroysItsOwnObjectEndsItsHooksOnceAndTouchesNothingFreed) {
  // OnDisable has two rows because it is reached in two ways: by switching the object off and by
  // destroying it. In the second way the hook asks for a destruction that is already under way.
  struct Case {
    const char* hook;
    std::function<void(GameObject&)> trigger; // makes the engine run `hook` on the object
  };
  const Case cases[] = {
      {"Awake", [](GameObject& o) { o.SetActive(true); }},
      {"OnEnable", [](GameObject& o) { o.SetActive(true); }},
      {"OnDisable", [](GameObject& o) { o.SetActive(false); }},
      {"OnDisable", [](GameObject& o) { DestroyImmediate(o); }},
      {"OnDestroy", [](GameObject& o) { DestroyImmediate(o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hook);
    GameObject& object = world.Create("doomed");
    // The rows that end the object in a disable or destroy hook need it awake beforehand. The
    // other two need it asleep, so that the trigger is what wakes it.
    object.SetActive(std::string(c.hook) == "OnDisable" || std::string(c.hook) == "OnDestroy");
    object.AddComponent<SelfDestroyer>().when = c.hook;
    // This probe comes after the destroyer on the same object, and the child below hangs under it;
    // both must still get the right hooks when the owner goes early.
    object.AddComponent<Probe>().label = "later";
    GameObject& child = world.Create("child");
    child.transform().SetParent(&object.transform());
    child.AddComponent<Probe>().label = "child";
    Ref<GameObject> ref(object);
    TakeTrace();
    c.trigger(object);
    // The reference is already empty without a frame having run, so the destruction took effect
    // inside the trigger.
    EXPECT_FALSE(ref);
    auto trace = TakeTrace();
    for (const char* label : {"later", "child"}) {
      auto destroys = std::count(trace.begin(), trace.end(), std::string(label) + ".OnDestroy");
      // Destroyed while it wakes, the object goes before its later behaviours ever woke.
      bool beforeTheyWoke = std::string(c.hook) == "Awake" || std::string(c.hook) == "OnEnable";
      EXPECT_EQ(destroys, beforeTheyWoke ? 0 : 1) << label;
    }
    // A full frame afterwards would run into anything the engine still had queued for the
    // destroyed object.
    world.Frame();
  }
}

struct Killer : Behaviour {
  Ref<GameObject> victim;
  void OnDestroy() override {
    // The victim may already be gone by the time this hook runs, and using a dead reference would
    // throw.
    if (victim) DestroyImmediate(*victim);
  }
};

// A killer root made before its victim root, so the victim is the later one.
void MakeKillerAndVictim(TestWorld& world, const std::string& victimLabel) {
  auto& killer = world.Spawn<Killer>("killer");
  auto& victim = world.Spawn<Probe>("victim");
  victim.label = victimLabel;
  killer.victim = Ref<GameObject>(victim.gameObject());
}

TEST_F(Lifecycle, AnOnDestroyThatDestroysALaterRootAtOnceDuringAnUnloadIsSafe) {
  MakeKillerAndVictim(world, "victim");
  world.scenes().SetBuildList({"Empty"});
  world.scenes().AddSceneText("Empty", R"({"objects": []})");
  TakeTrace();
  // The killer goes first and destroys the next root while the unload is still working through the
  // scene. The victim's two hooks must appear once, not a second time when the unload would have
  // reached it.
  SceneManager::LoadScene("Empty"); // unloads the untitled scene
  EXPECT_THAT(TakeTrace(), ElementsAre("victim.OnDisable", "victim.OnDestroy"));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

// Uses no fixture, because the world has to end inside the test. The inner block destroys it, and
// the trace, which outlives the world, is read afterwards.
TEST(LifecycleTeardown, AnOnDestroyThatDestroysALaterRootAtOnceDuringTeardownIsSafe) {
  Probe::Register();
  {
    TestWorld world;
    MakeKillerAndVictim(world, "victim");
    // Drops the hooks traced while the victim was created, so only teardown remains.
    TakeTrace();
  }
  EXPECT_THAT(TakeTrace(), ElementsAre("victim.OnDisable", "victim.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingItselfInsideUpdateEndsItAtOnceAndTheFrameGoesOn) {
  struct SelfDestroyer : Behaviour {
    int updates = 0;
    void Update() override {
      // Counts before destroying, since the member is gone once the object is.
      ++updates;
      DestroyImmediate(gameObject());
    }
  };
  auto& doomed = world.Spawn<SelfDestroyer>("doomed");
  // Added after the destroyer on the same object, so its Update would have come later in this very
  // frame.
  doomed.gameObject().AddComponent<Probe>().label = "sibling";
  Make("after");
  Ref<SelfDestroyer> ref(doomed);
  TakeTrace();
  world.Frame(0.01);
  EXPECT_FALSE(ref);
  auto trace = TakeTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "sibling.OnDestroy"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "sibling.Update"), 0)
      << "a component of a destroyed object gets no later hook";
  // The other object gets Update and LateUpdate exactly once, so removing an entry neither skips
  // nor repeats its neighbours.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "after.Update"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "after.LateUpdate"), 1);
}

TEST_F(Lifecycle, OneFrameIsCappedAtAThirdOfASecond) {
  // Five seconds pass in one frame, but the real delta, the game delta and the total game time all
  // advance by a third of a second.
  world.Frame(5.0);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f / 3.0f);
}

TEST_F(Lifecycle, SignalSubscribersThatThrowAreLoggedAndTheOthersStillHearIt) {
  auto& engine = world.engine();
  int heard = 0;
  // The open parameter list lets the same two lambdas connect to signals that pass different
  // arguments.
  auto throwing = [](auto&&...) { throw std::runtime_error("subscriber failed"); };
  auto counting = [&](auto&&...) { ++heard; };
  // On each signal the throwing subscriber is connected first, so the counting one is reached only
  // if the exception is caught per subscriber.
  engine.applicationPaused.Connect(throwing);
  engine.applicationPaused.Connect(counting);
  engine.applicationFocused.Connect(throwing);
  engine.applicationFocused.Connect(counting);
  engine.applicationQuitting.Connect(throwing);
  engine.applicationQuitting.Connect(counting);
  SceneManager::activeSceneChanged().Connect(throwing);
  SceneManager::activeSceneChanged().Connect(counting);
  world.scenes().SetBuildList({"Empty"});
  world.scenes().AddSceneText("Empty", R"({"objects": []})");
  auto load = SceneManager::LoadSceneAsync("Empty");
  // The load finishes during the frames run below, so these subscribers are in place before
  // completion is announced.
  load->completed.Connect(throwing);
  load->completed.Connect(counting);

  ScopedLogCapture log;
  engine.ApplicationPause(true);
  engine.ApplicationFocus(false);
  world.Frames(2); // the async load completes: scene changed, then completed
  engine.ApplicationQuit();
  // Five signals fire once each: pause, focus, scene change, load completion and quit. Each adds
  // one to the count and one error to the log.
  EXPECT_EQ(heard, 5);
  EXPECT_EQ(log->Count(LogLevel::Error), 5u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "subscriber failed"));
}

} // namespace

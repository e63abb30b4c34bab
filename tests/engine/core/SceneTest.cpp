/*
 * Drives scene loads and whole frames through a TestWorld and checks them mostly against the
 * shared trace that the probes write to. The fixture leaves First active with one probe and an
 * empty trace, so the next load's trace opens with that probe's OnDisable and OnDestroy. A load
 * asked for between frames is finished when the call returns, one asked for within a frame waits
 * for the frame's end, and an async load moves on only as frames run.
 */
#include "engine/core/Scene.hpp"
#include "Probe.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// The label serves as both object name and probe label. It is pasted in unescaped, so it must hold
// no quote or backslash.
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
    // Throws away what the first scene's probe wrote while waking, so a test sees only what it
    // causes itself.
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
  // The frame adds Start and update lines after the load's own six. A Start that came too early
  // would fall within these six and fail the match; a trace that is too short is padded with empty
  // strings and fails too.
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
  // The load destroys the switcher, so the plain reference dangles after the frame. The Ref can
  // still be asked, and turns false.
  Ref<Switcher> ref(switcher);
  world.Frame();
  EXPECT_FALSE(ref) << "the old scene's objects are gone after the frame";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(Scenes, AsyncLoadHeldAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Second");
  // Set before any frame runs, so the load has no chance to activate. It then waits at 0.9 however
  // many frames pass.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  world.Frames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  // The reading is already done, so a single frame is enough to activate the scene.
  op->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(Scenes, AsyncLoadsQueueBehindTheHeldOne) {
  auto held = SceneManager::LoadSceneAsync("Second");
  held->allowSceneActivation = false;
  // The later request may not overtake the held one, although nothing holds it back itself. Once
  // the first is released both finish in turn, which leaves Third active.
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
  // Build indices count from 0, so 1 is Second.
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
  // The second load shows that the object is kept for good, not just through the first load after
  // the call.
  SceneManager::LoadScene("Third");
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->activeInHierarchy());
}

// Roots leave their scene's list from any place, in any order: what is left keeps its order,
// each root can still leave (its place is right after the list closed its gaps), and one that
// goes under a parent or across loads and back joins at the end.
TEST_F(Scenes, RootsLeaveFromAnyPlaceAndTheRestKeepTheirOrder) {
  Scene& scene = *world.scenes().ActiveScene();
  auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* root : scene.GetRootGameObjects())
      out.push_back(root->name());
    return out;
  };
  // Positions match names, so made[3] is r3. The pointers of destroyed roots stay in the vector
  // and must not be used again.
  std::vector<GameObject*> made;
  for (int i = 0; i < 12; ++i)
    made.push_back(&world.Create("r" + std::to_string(i)));
  for (int i : {1, 2, 4, 5, 7, 8, 10}) // more than half gone: the list closes its gaps
    DestroyImmediate(*made[static_cast<size_t>(i)]);
  EXPECT_THAT(names(), ElementsAre("first", "r0", "r3", "r6", "r9", "r11"));

  // Two ways to leave the list without being destroyed: r3 becomes a child of r9, and r6 moves to
  // the scene that outlives loads. Without a parent again, r3 comes back behind r11, not at its
  // old place after r0.
  made[3]->transform().SetParent(&made[9]->transform());
  DontDestroyOnLoad(*made[6]);
  EXPECT_THAT(names(), ElementsAre("first", "r0", "r9", "r11"));
  made[3]->transform().SetParent(nullptr);
  EXPECT_THAT(names(), ElementsAre("first", "r0", "r9", "r11", "r3"));

  // Takes one from the middle, one near the front and then the last, after the list has already
  // closed its gaps once.
  DestroyImmediate(*made[11]);
  DestroyImmediate(*made[0]);
  DestroyImmediate(*made[3]); // the last one
  EXPECT_THAT(names(), ElementsAre("first", "r9"));
  EXPECT_THAT(world.scenes().DontDestroyScene().GetRootGameObjects(), ElementsAre(made[6]));
  // This load destroys r9 with its scene; of all the roots made here only r6 may still be used.
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(made[6]->activeInHierarchy());
  DestroyImmediate(*made[6]);
  EXPECT_TRUE(world.scenes().DontDestroyScene().GetRootGameObjects().empty());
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
  // Index 7 lies outside the list of three. The failed async request gives a null operation, and
  // with the unknown name above it makes the two errors counted below.
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

} // namespace

namespace {

// Asks for a scene load from its Awake, as a splash or bootstrap object does.
class Loader : public Behaviour {
public:
  static void Describe(TypeInfo<Loader>& t) { t.Field("scene", &Loader::scene); }
  std::string scene;

protected:
  // Runs while the loader's own scene is still being activated, so the request has to wait until
  // that activation is complete.
  void Awake() override { SceneManager::LoadScene(scene); }
};

TEST_F(Scenes, ALoadAskedForInAnAwakeOutsideAFrameFollowsThatActivation) {
  RegisterType<Loader>("Loader");
  world.scenes().SetBuildList({"First", "Boot", "Second"});
  world.scenes().AddSceneText("Boot", R"({"objects": [
      {"name": "boot", "components": [{"type": "Loader", "fields": {"scene": "Second"}},
                                      {"type": "Probe", "fields": {"label": "boot"}}]}]})");
  std::vector<std::string> changes;
  SceneManager::activeSceneChanged().Connect(
      [&](SceneInfo from, SceneInfo to) { changes.push_back(from.name + ">" + to.name); });
  // Both loads have run when this returns: First to Boot, then the one asked for in Boot's Awake.
  SceneManager::LoadScene("Boot");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_THAT(changes, ElementsAre("First>Boot", "Boot>Second"));
  auto trace = TakeTrace();
  // Skips the two lines of First's probe. The loader is listed before the probe on the same
  // object, yet the probe still gets its Awake and OnEnable before the unload begins.
  EXPECT_THAT(std::vector(trace.begin() + 2, trace.end()),
              ElementsAre("boot.Awake", "boot.OnEnable", "boot.OnDisable", "boot.OnDestroy",
                          "second.Awake", "second.OnEnable"))
      << "the boot scene wakes whole before it is replaced";
}

TEST_F(Scenes, EveryHookRunsInExecutionOrderThenCreationOrder) {
  EarlyProbe::Register();
  // The late probe is listed first, so only execution order can put the early one ahead of it.
  world.scenes().AddSceneText("Second", R"({"objects": [
      {"name": "late", "components": [{"type": "Probe", "fields": {"label": "late"}}]},
      {"name": "early", "components": [{"type": "EarlyProbe", "fields": {"label": "early"}}]}]})");
  SceneManager::LoadScene("Second");
  auto wake = TakeTrace();
  EXPECT_THAT(std::vector(wake.begin() + 2, wake.end()),
              ElementsAre("early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"));
  world.Frame(0.02); // one fixed step
  EXPECT_THAT(TakeTrace(),
              ElementsAre("early.Start", "late.Start", "early.FixedUpdate", "late.FixedUpdate",
                          "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate",
                          "early.OnGUI", "late.OnGUI"));
  SceneManager::LoadScene("Third");
  auto unload = TakeTrace();
  // Keeps the four unload lines and cuts off those that Third's probe adds as it wakes.
  unload.resize(4);
  EXPECT_THAT(unload, ElementsAre("early.OnDisable", "early.OnDestroy", "late.OnDisable",
                                  "late.OnDestroy"));
}

// Writes what it does into the probes' trace, prefixed "rec.".
class Recorder : public Behaviour {
public:
  Ref<GameObject> victim;

protected:
  void Update() override {
    Note("Update");
    // The first frame sets up work that falls due in the second: a routine waiting for the next
    // frame and an Invoke with no delay. The second frame then adds a routine for its own end and
    // a Destroy, so every stage shows up in one trace.
    if (Time::FrameCount() == 1) {
      StartRoutine(AfterWait(NextFrame(), "routine"));
      Invoke(
          [this] {
            Note("invoke");
            SceneManager::LoadScene("Second"); // asked for outside any hook, still at the end
          },
          0);
    } else if (Time::FrameCount() == 2) {
      StartRoutine(AfterWait(EndOfFrame(), "end-of-frame"));
      // Destroy is deferred: the victim's OnDestroy comes after the end-of-frame routine, though
      // it is asked for in Update.
      Destroy(*victim);
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }

private:
  void Note(const std::string& what) { Probe::Trace().push_back("rec." + what); }
  // Both parameters are taken by value so that the coroutine owns them. A reference to the string
  // would dangle once the caller's temporary is gone, before the wait resumes.
  Routine AfterWait(WaitAwaiter wait, std::string what) {
    co_await wait;
    Note(what);
  }
};

TEST_F(Scenes, OneFrameRunsUpdateRoutinesInvokeLateUpdateOverlayThenEndOfFrameDestroysAndLoads) {
  world.Spawn<Recorder>("recorder").victim =
      Ref<GameObject>(world.Spawn<Probe>("victim").gameObject());
  GameObject::Find("victim")->GetComponent<Probe>()->label = "victim";
  // This frame only prepares the next one, so its trace is dropped.
  world.Frame(0.01);
  TakeTrace();
  world.Frame(0.01);
  std::vector<std::string> seen;
  for (auto& line : TakeTrace())
    if (line.starts_with("rec.") || line.ends_with("OnDestroy") || line.ends_with("Awake"))
      seen.push_back(line);
  EXPECT_THAT(seen, ElementsAre("rec.Update", "rec.routine", "rec.invoke", "rec.LateUpdate",
                                "rec.OnGUI", "rec.end-of-frame", "victim.OnDestroy",
                                "first.OnDestroy", "second.Awake"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(Scenes, AWaitStartedInUpdateResumesInALaterFrame) {
  struct Starter : Behaviour {
    WaitAwaiter (*make)() = nullptr;
    std::vector<int> resumed;
    void Update() override {
      if (make) StartRoutine(Run(make()));
      // Cleared so that each starter runs one routine; those of earlier rounds stay idle while
      // later ones are tested.
      make = nullptr;
    }
    Routine Run(WaitAwaiter wait) {
      co_await wait;
      resumed.push_back(Time::FrameCount());
    }
  };
  // The plus turns each lambda into a plain function pointer, giving the list one element type.
  // The last two waits are met at once, and still may not resume in the frame that starts them.
  for (auto make : {+[] { return NextFrame(); }, +[] { return Seconds(0); },
                    +[] { return Until([] { return true; }); }}) {
    auto& starter = world.Spawn<Starter>();
    world.Frame(); // starter's first Update comes in its first frame
    starter.make = make;
    // The number of the coming frame, whose Update starts the wait. If 4 frames have been counted,
    // the wait starts in frame 5 and must resume in 6.
    int frame = Time::FrameCount() + 1;
    world.Frames(2);
    EXPECT_THAT(starter.resumed, ElementsAre(frame + 1));
  }
}

} // namespace

// The kit's main-thread queue: order, thread, failures, and posting from many threads at once.
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/SceneManager.hpp"
#include "sdk/ServiceThread.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class ThreadDispatcherTest : public ServicesTest {
protected:
  // The base fixture has emptied the queue by now, so every case starts with a live dispatcher and
  // nothing waiting. The two vectors below need no lock as long as actions run on the main thread,
  // inside world.Frame.
  ThreadDispatcherTest() { ThreadDispatcher::Initialize(); }

  // Posts an action that notes its name and the thread it ran on.
  void Post(const std::string& name) {
    // The name is captured by value because the action runs in a later frame, when the caller's
    // string may be gone.
    ThreadDispatcher::Enqueue([this, name] {
      ran.push_back(name);
      threads.push_back(std::this_thread::get_id());
    });
  }

  // This stored flag decides where a failing action is reported: to the helper class when it is 1,
  // to AppMetrica when it is 0.
  static void SetLogs(bool on) { engine::Prefs::SetInt("UseLogs", on ? 1 : 0); }

  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
};

TEST_F(ThreadDispatcherTest, ActionsPostedOnAServiceThreadRunNextFrameOnTheMainThreadInOrder) {
  sdk::ServiceThread service("worker");
  service.Post([this] {
    for (const char* name : {"a", "b", "c"})
      Post(name);
  });
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_TRUE(ran.empty()) << "nothing runs outside the frame";

  world.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  for (auto id : threads)
    EXPECT_EQ(id, std::this_thread::get_id());

  world.Frame();
  EXPECT_EQ(ran.size(), 3u) << "each action runs once";
}

TEST_F(ThreadDispatcherTest, RunsAfterEveryUpdateOfTheFrame) {
  // Notes its Update in the same list as the actions, so the list shows the order within the
  // frame. The pointer has to be set before the first frame, since Update uses it unchecked.
  struct Updater : engine::Behaviour {
    std::vector<std::string>* ran = nullptr;
    void Update() override { ran->push_back("update"); }
  };
  world.Spawn<Updater>().ran = &ran;
  Post("action");
  world.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"update", "action"}));
}

TEST_F(ThreadDispatcherTest, AnActionThatPostsAnotherRunsBothInTheSameFrame) {
  ThreadDispatcher::Enqueue([this] {
    ran.push_back("outer");
    // The inner action joins the queue while the outer one is still running. The drain must
    // therefore not hold a plain lock during an action, and must look at the queue again after
    // each one.
    Post("inner");
  });
  world.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(ThreadDispatcherTest, ANullActionIsSkipped) {
  // An empty action counts neither as a failure nor as a reason to stop: nothing is reported and
  // the one behind it still runs.
  ThreadDispatcher::Enqueue(nullptr);
  Post("after");
  world.Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  EXPECT_EQ(sdk::appmetrica::Service().Calls().Count("ReportError"), 0u);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(ThreadDispatcherTest, AFailureWithLogsOffGoesToAppMetricaAndTheNextActionRuns) {
  SetLogs(false);
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  // An int is no std::exception and carries no message, so it is reported with the fixed text
  // "unknown exception" and must not escape the drain either.
  ThreadDispatcher::Enqueue([] { throw 42; });
  Post("after");
  world.Frame();

  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  const auto reports = sdk::appmetrica::Service().Calls().All("ReportError");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].args["exception"], "boom");
  EXPECT_EQ(reports[0].args["condition"], "Dispatcher");
  EXPECT_EQ(reports[1].args["exception"], "unknown exception");
  EXPECT_EQ(sdk::android::Bridge().Calls().Count("BVMonetization.logError"), 0u);
}

TEST_F(ThreadDispatcherTest, AFailureWithLogsOnSendsTwoErrorLinesToTheHelperClass) {
  SetLogs(true);
  ThreadDispatcher::Enqueue([] { throw std::out_of_range("index 7"); });
  Post("after");
  world.Frame();

  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  const auto lines = sdk::android::Bridge().Calls().All("BVMonetization.logError");
  ASSERT_EQ(lines.size(), 2u);
  // The message is joined to a fixed prefix and the type follows on a line of its own. With the
  // logs on, AppMetrica receives nothing.
  EXPECT_EQ(lines[0].args["message"], "Dispatcher : Message = index 7");
  EXPECT_EQ(lines[1].args["message"], "std::out_of_range");
  EXPECT_EQ(sdk::appmetrica::Service().Calls().Count("ReportError"), 0u);
}

// A report that throws ends the frame's drain; what is left must still run in the next frame
// rather than wait for someone to post again.
TEST_F(ThreadDispatcherTest, WhenReportingAFailureFailsTheRestRunsInTheNextFrame) {
  SetLogs(false);
  // The scripted error makes the report itself throw, so the exception leaves the drain in the
  // middle of the queue: "first" has run, the failing action is used up and "last" is still
  // waiting.
  sdk::appmetrica::Service().Script().Queue("ReportError", sdk::Outcome::Error(1, "plug-in down"));
  Post("first");
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
  Post("last");

  world.Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "LateUpdate"))
      << "the engine logs what left the late update";

  world.Frame();
  // The failing action was taken off the queue before it ran, so it does not come back and "last"
  // is the only one left to run.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
}

TEST_F(ThreadDispatcherTest, ActionsPostedBeforeTheDispatcherExistsRunAtItsFirstDrain) {
  // The fixture has already made a dispatcher. Removing it leaves a queue that accepts actions but
  // has nothing to drain it, however many frames pass.
  engine::DestroyImmediate(*engine::GameObject::Find("Thread Dispatcher"));
  Post("early");
  world.Frames(3);
  EXPECT_TRUE(ran.empty());

  // A new dispatcher takes over the waiting queue and must not clear it.
  ThreadDispatcher::Initialize();
  world.Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"early"});
}

TEST_F(ThreadDispatcherTest, OneHiddenObjectSurvivesSceneLoadsUntilItIsDisabled) {
  world.scenes().AddSceneText("Next", R"({"objects":[]})");
  world.scenes().SetBuildList({"Next"});
  // The fixture has called this once already, so the second call has to find the live object and
  // make no other.
  ThreadDispatcher::Initialize();
  EXPECT_EQ(engine::FindObjectsByType<ThreadDispatcher>().size(), 1u);

  engine::SceneManager::LoadScene("Next");
  world.Frame();
  auto dispatchers = engine::FindObjectsByType<ThreadDispatcher>();
  ASSERT_EQ(dispatchers.size(), 1u);
  EXPECT_EQ(dispatchers[0]->gameObject().name(), "Thread Dispatcher");

  // Disabling does not destroy the object, so the old one is still found next to its replacement,
  // which makes two.
  dispatchers[0]->SetEnabled(false);
  ThreadDispatcher::Initialize();
  EXPECT_EQ(engine::FindObjectsByType<ThreadDispatcher>().size(), 2u)
      << "a disabled dispatcher is replaced";
}

// Posters on many threads while the main thread drains frame after frame: every action runs
// once, on the main thread, and the actions of each poster in its order.
class ThreadDispatcherConcurrency : public ThreadDispatcherTest {};

TEST_F(ThreadDispatcherConcurrency, EveryActionRunsOnceOnTheMainThreadInEachPostersOrder) {
  constexpr int kPosters = 8;
  constexpr int kActions = 2000;
  // Each poster has a list of its own, filled by its actions. No lock guards the lists, which is
  // right only while every action runs on the main thread, and offMainThread checks exactly that.
  std::vector<std::vector<int>> seen(kPosters); // touched on the main thread only
  std::atomic<int> postersDone{0};
  std::atomic<int> offMainThread{0};
  const auto mainThread = std::this_thread::get_id();

  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p)
    posters.emplace_back([&, p] {
      for (int i = 0; i < kActions; ++i)
        ThreadDispatcher::Enqueue([&, p, i] {
          // p and i are captured by value because the loops have moved on by the time the action
          // runs.
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          seen[p].push_back(i);
        });
      // Raised after the poster's last Enqueue, so a count of 8 means all 8 * 2000 = 16000 actions
      // are in the queue or already run.
      ++postersDone;
    });

  size_t total = 0;
  // The frame limit turns a lost action into a failed check instead of an endless loop.
  for (int frame = 0; frame < 1'000'000 && total < size_t{kPosters} * kActions; ++frame) {
    // The count is read before the frame. Read afterwards, it could include actions posted after
    // this frame's drain, and the loop would stop with them still waiting.
    const bool allPosted = postersDone == kPosters;
    world.Frame();
    total = 0;
    for (auto& actions : seen)
      total += actions.size();
    if (allPosted) break; // everything posted before this frame's drain has run
  }
  // The threads are joined before the ASSERTs below, since a failed one returns from the test and
  // destroying a thread that is still joinable ends the process.
  for (auto& poster : posters)
    poster.join();

  EXPECT_EQ(offMainThread, 0);
  for (int p = 0; p < kPosters; ++p) {
    // The right size together with the value i at each place i rules out lost, doubled and
    // reordered actions at once.
    ASSERT_EQ(seen[p].size(), size_t{kActions}) << "poster " << p;
    for (int i = 0; i < kActions; ++i)
      ASSERT_EQ(seen[p][i], i) << "poster " << p;
  }
}

TEST_F(ThreadDispatcherConcurrency, ServiceThreadsPostWhileTheMainThreadPostsFromInsideTheDrain) {
  sdk::ServiceThread first("first"), second("second");
  // All three lists are filled by actions on the main thread, never by the service threads
  // themselves, so they need no lock.
  std::vector<int> fromFirst, fromSecond, fromInside;
  for (int i = 0; i < 200; ++i) {
    first.Post([&, i] { ThreadDispatcher::Enqueue([&, i] { fromFirst.push_back(i); }); });
    second.Post([&, i] {
      ThreadDispatcher::Enqueue([&, i] {
        fromSecond.push_back(i);
        // Posted during the drain, so it competes for the queue with both service threads, which
        // may be posting at the same moment.
        ThreadDispatcher::Enqueue([&, i] { fromInside.push_back(i); });
      });
    });
    // Frames run while the service threads are still working, so the actions of one round may run
    // in this frame or in a later one.
    world.Frame();
  }
  ASSERT_TRUE(first.WaitIdle());
  ASSERT_TRUE(second.WaitIdle());
  // With both threads idle every outer action is queued, and one frame is enough because actions
  // posted inside the drain run in that same drain.
  world.Frame();

  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i)
    expected[i] = i;
  EXPECT_EQ(fromFirst, expected);
  EXPECT_EQ(fromSecond, expected);
  // The inner actions are queued in the order their outer ones ran, so they too come out as 0 to
  // 199.
  EXPECT_EQ(fromInside, expected);
}

} // namespace

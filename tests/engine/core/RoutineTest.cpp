/*
 * Checks when coroutine routines, invokes and delayed destruction run relative to frames and
 * clocks. A Runner stamps each step with the current frame number, and each test starts a routine
 * on it, advances the TestWorld by hand and compares the stamps. A routine runs up to its first
 * wait inside StartRoutine and moves on only while the world is stepped, so the number of Frame
 * calls before an expectation is part of what is tested.
 */
#include "engine/core/AsyncOperation.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Marks read "step@frame", for example "end@2". Before the first world frame the count is 0.
struct Runner : Behaviour {
  std::vector<std::string> steps;
  void Mark(const std::string& step) {
    steps.push_back(step + "@" + std::to_string(Time::FrameCount()));
  }
};

class Routines : public ::testing::Test {
protected:
  TestWorld world;
  Runner& runner = world.Spawn<Runner>("runner");
};

// Takes the wait factory as a function pointer so one body can test every clock. The Runner is
// held by reference across the wait and has to outlive the routine.
Routine Waits(Runner& r, WaitAwaiter (*make)(double), double seconds) {
  r.Mark("begin");
  co_await make(seconds);
  r.Mark("end");
}

TEST_F(Routines, FirstSegmentRunsAtOnceAndEveryWaitLastsAtLeastAFrame) {
  world.Frame(); // frame 1
  runner.StartRoutine(Waits(runner, &Seconds, 0));
  EXPECT_THAT(runner.steps, ElementsAre("begin@1"));
  // Zero seconds have already passed when the wait begins, yet the routine resumes only in the
  // next frame.
  world.Frame();
  EXPECT_THAT(runner.steps, ElementsAre("begin@1", "end@2"));
}

TEST_F(Routines, TimeWaitsResumeAtTheFirstRoutinePhaseAtOrPastTheirTime) {
  struct Case {
    WaitAwaiter (*make)(double);
    double timeScale;
    int expectedEndFrame; // frames of 1/64 s; 0 = never within the run
  };
  // At scale 0.5 a frame of 1/64 s adds 1/128 s of game time, so one second takes 128 frames. At
  // scale 0 game time stands still and Seconds never ends, while the unscaled and real clocks
  // still need 64 frames.
  for (auto c : {Case{&Seconds, 1, 64}, Case{&Seconds, 0, 0}, Case{&Seconds, 0.5, 128},
                 Case{&UnscaledSeconds, 0, 64}, Case{&RealSeconds, 0, 64}}) {
    Runner& r = world.Spawn<Runner>();
    Time::SetTimeScale(static_cast<float>(c.timeScale));
    int start = Time::FrameCount();
    r.StartRoutine(Waits(r, c.make, 1.0));
    // Must exceed the largest expected end, 128 frames, so that a missing "end" means the wait is
    // really stuck.
    world.Frames(200);
    // The time scale is global state, so it is restored before the next case spawns its runner.
    Time::SetTimeScale(1);
    if (c.expectedEndFrame == 0) {
      EXPECT_EQ(r.steps.size(), 1u);
    } else {
      ASSERT_EQ(r.steps.size(), 2u);
      EXPECT_EQ(r.steps[1], "end@" + std::to_string(start + c.expectedEndFrame));
    }
    DestroyImmediate(r.gameObject());
  }
}

TEST_F(Routines, RealSecondsFollowTheClockNotTheFrames) {
  runner.StartRoutine(Waits(runner, &RealSeconds, 1.0));
  // The second argument moves the real clock apart from game time: 0.4 and 0.8 s are too short,
  // 1.2 s is enough, although only 3/64 s of game time has gone by.
  world.Frame(1.0 / 64, 0.4);
  world.Frame(1.0 / 64, 0.4);
  EXPECT_EQ(runner.steps.size(), 1u);
  world.Frame(1.0 / 64, 0.4);
  EXPECT_EQ(runner.steps.size(), 2u);
}

Routine Child(Runner& r, bool suspend) {
  r.Mark("child");
  if (suspend) co_await NextFrame();
  r.Mark("child-end");
}

// The inner await runs the child on the spot. Only a suspension in the child makes the parent wait
// for a later frame.
Routine Parent(Runner& r, bool suspend) {
  r.Mark("parent");
  co_await Child(r, suspend);
  r.Mark("parent-end");
}

TEST_F(Routines, NestedRoutineThatNeverSuspendsCostsNoFrame) {
  runner.StartRoutine(Parent(runner, false));
  EXPECT_THAT(runner.steps, ElementsAre("parent@0", "child@0", "child-end@0", "parent-end@0"));
}

TEST_F(Routines, ParentResumesInTheStepTheChildEnds) {
  runner.StartRoutine(Parent(runner, true));
  world.Frame();
  EXPECT_THAT(runner.steps, ElementsAre("parent@0", "child@0", "child-end@1", "parent-end@1"));
}

// Takes a pointer because the handle does not exist until StartRoutine returns. It may be read
// only after the first wait, since the first segment runs before the assignment in the test.
Routine StopsItself(Runner& r, RoutineHandle* self) {
  r.Mark("a");
  co_await NextFrame();
  r.StopRoutine(*self);
  r.Mark("after-stop"); // the running segment finishes; nothing after the next wait runs
  co_await NextFrame();
  r.Mark("never");
}

TEST_F(Routines, StopFromInsideEndsAtTheNextWait) {
  RoutineHandle handle;
  handle = runner.StartRoutine(StopsItself(runner, &handle));
  world.Frames(3);
  EXPECT_THAT(runner.steps, ElementsAre("a@0", "after-stop@1"));
  EXPECT_FALSE(handle.IsRunning());
}

Routine Forever(Runner& r) {
  for (;;) {
    r.Mark("tick");
    co_await NextFrame();
  }
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
  auto handle = runner.StartRoutine(Forever(runner));
  runner.SetEnabled(false);
  world.Frames(2);
  // One tick comes from StartRoutine itself and one from each of the two frames, so disabling the
  // component has held nothing back.
  EXPECT_EQ(runner.steps.size(), 3u);
  runner.gameObject().SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  world.Frames(2);
  EXPECT_EQ(runner.steps.size(), 3u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedAndLogged) {
  ScopedLogCapture log;
  runner.gameObject().SetActive(false);
  auto handle = runner.StartRoutine(Forever(runner));
  EXPECT_FALSE(handle.IsRunning());
  // Not even the segment before the first wait has run, unlike in a normal start.
  EXPECT_TRUE(runner.steps.empty());
  EXPECT_TRUE(log->Contains(LogLevel::Error, "inactive"));
}

Routine Throws(Runner& r) {
  r.Mark("before");
  co_await NextFrame();
  throw std::runtime_error("routine failure");
}

Routine CatchesChild(Runner& r) {
  try {
    co_await Throws(r);
  } catch (const std::exception&) {
    r.Mark("caught");
  }
}

TEST_F(Routines, ThrowingRoutineEndsWithALoggedErrorAndParentsCanCatch) {
  ScopedLogCapture log;
  auto handle = runner.StartRoutine(Throws(runner));
  // Both routines throw the same error in frame 1. The first has no parent and is logged, while
  // the second is caught by its awaiting parent, which is why exactly one error is counted below.
  runner.StartRoutine(CatchesChild(runner));
  world.Frames(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log->Contains(LogLevel::Error, "routine failure"));
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  EXPECT_EQ(runner.steps.back(), "caught@1");
}

// The flag is captured by reference and read again on later frames, so the caller's variable must
// stay alive while the routine waits.
Routine Predicates(Runner& r, bool& flag) {
  co_await Until([&] { return flag; });
  r.Mark("until");
  co_await While([&] { return flag; });
  r.Mark("while");
}

TEST_F(Routines, UntilAndWhileAreCheckedEachFrame) {
  bool flag = false;
  runner.StartRoutine(Predicates(runner, flag));
  world.Frames(3);
  EXPECT_TRUE(runner.steps.empty());
  flag = true;
  // Frame 4 sees the flag set and ends Until. The While wait begins in that same frame, holds
  // through frame 5 and ends in frame 6, once the flag is false again.
  world.Frame();
  world.Frame();
  EXPECT_THAT(runner.steps, ElementsAre("until@4"));
  flag = false;
  world.Frame();
  EXPECT_THAT(runner.steps, ElementsAre("until@4", "while@6"));
}

Routine PhaseWaits(Runner& r) {
  co_await EndOfFrame();
  r.Mark("end-of-frame");
  co_await FixedStep();
  r.Mark("fixed");
}

// Late writes into the runner's own list, which makes the order within a frame visible: the
// end-of-frame step follows "late@2", and the fixed step precedes "late@3".
TEST_F(Routines, EndOfFrameAndFixedStepResumeInTheirPhases) {
  struct Late : Behaviour {
    Runner* r;
    void LateUpdate() override { r->Mark("late"); }
  };
  world.Spawn<Late>().r = &runner;
  world.Frame();
  runner.StartRoutine(PhaseWaits(runner));
  world.Frame(0.001); // the accumulator stays below one fixed step
  world.Frame(0.02);  // one fixed step, before Update
  EXPECT_THAT(runner.steps, ElementsAre("late@1", "late@2", "end-of-frame@2", "fixed@3", "late@3"));
}

TEST_F(Routines, InvokeRunsOnceAfterGameTimeAndCanBeCancelled) {
  int calls = 0;
  runner.Invoke([&] { ++calls; }, 0.5f);
  runner.gameObject().SetActive(false); // survives deactivation
  world.RunSeconds(0.5);
  EXPECT_EQ(calls, 1);
  // A further second shows that the call is not repeated.
  world.RunSeconds(1);
  EXPECT_EQ(calls, 1);

  // The object is still inactive here, so this also shows that Invoke, unlike StartRoutine,
  // accepts an inactive object.
  runner.Invoke([&] { ++calls; }, 0.5f);
  EXPECT_TRUE(runner.IsInvoking());
  runner.CancelInvoke();
  world.RunSeconds(1);
  EXPECT_EQ(calls, 1);
}

// The shared pointer is taken by value, so the coroutine frame keeps the operation alive while it
// waits.
Routine AwaitsOperation(Runner& r, std::shared_ptr<AsyncOperation> op) {
  co_await Wait(op);
  r.Mark("done");
}

TEST_F(Routines, AwaitingAnOperationResumesOnceItIsDone) {
  auto op = std::make_shared<AsyncOperation>();
  runner.StartRoutine(AwaitsOperation(runner, op));
  world.Frames(2);
  EXPECT_TRUE(runner.steps.empty());
  // Completing does not resume the routine on the spot: the mark carries frame 3, not frame 2.
  op->Complete();
  world.Frame();
  EXPECT_THAT(runner.steps, ElementsAre("done@3"));
}

} // namespace

namespace {

// Steps such as 1/60 have no exact binary form, so their sum can miss 0.5 slightly. The waits must
// still end at frame fps / 2, for example 30 at 60 fps or 25 at 50 fps. The rates are even to make
// that a whole number.
TEST_F(Routines, TimedWaitsInvokeAndDelayedDestroyEndOnTimeAtCommonFrameRates) {
  for (int fps : {60, 50, 30, 64}) {
    SCOPED_TRACE(fps);
    const double frame = 1.0 / fps;
    Runner& r = world.Spawn<Runner>();
    GameObject& doomed = world.Create("doomed");
    Ref<GameObject> doomedRef(doomed);
    int start = Time::FrameCount();
    int invokedAt = 0;
    r.StartRoutine(Waits(r, &Seconds, 0.5));
    r.StartRoutine(Waits(r, &UnscaledSeconds, 0.5));
    r.Invoke([&] { invokedAt = Time::FrameCount(); }, 0.5f);
    Destroy(doomed, 0.5f);
    // Stops one frame short of the half second, 29 of 30 frames at 60 fps, to catch anything that
    // ends early.
    world.Frames(fps / 2 - 1, frame);
    EXPECT_TRUE(doomedRef) << "half a second has not passed yet";
    world.Frame(frame);
    const std::string end = "end@" + std::to_string(start + fps / 2);
    EXPECT_THAT(r.steps, ElementsAre("begin@" + std::to_string(start),
                                     "begin@" + std::to_string(start), end, end));
    EXPECT_EQ(invokedAt, start + fps / 2);
    EXPECT_FALSE(doomedRef);
    DestroyImmediate(r.gameObject());
  }
}

TEST_F(Routines, InvokeSurvivesDisablingAndAThrowingCallIsLoggedWhileTheOthersRun) {
  int calls = 0;
  // The throwing call is queued before the counting one, so the count proves that a failure does
  // not cut off the calls behind it.
  runner.Invoke([] { throw std::runtime_error("invoke failed"); }, 0.25f);
  runner.Invoke([&] { ++calls; }, 0.25f);
  runner.SetEnabled(false);
  ScopedLogCapture log;
  world.RunSeconds(0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "invoke failed"));
  // One more frame checks that the finished calls are not run again.
  world.Frame();
  EXPECT_EQ(calls, 1);
}

} // namespace

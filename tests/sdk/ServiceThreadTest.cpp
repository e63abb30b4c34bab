/*
 * Drives ServiceThread through its delivery modes by posting numbered callbacks and checking the
 * order they ran in, and often the thread. Under threaded delivery the worker runs them
 * unprompted, so a test calls WaitIdle before reading results. Under pumped delivery they stay
 * queued until Pump or PumpAll, and on the game clock until DeliverDue reaches their time.
 */
#include "sdk/ServiceThread.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sdk::Delivery;
using sdk::ServiceThread;

// What the callbacks saw: which ran, in which order, on which thread.
struct Deliveries {
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;

  // The callback keeps a pointer to this object, so the object must still exist when the callback
  // runs.
  ServiceThread::Callback Note(int id) {
    return [this, id] {
      std::lock_guard lock(mutex);
      order.push_back(id);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::vector<int> Order() {
    std::lock_guard lock(mutex);
    return order;
  }
};

TEST(ServiceThread, ThreadedDeliveryRunsOnTheWorkerInPostingOrder) {
  ServiceThread thread("test");
  Deliveries seen;
  for (int id : {1, 2, 3})
    thread.Post(seen.Note(id));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(thread.WorkerId(), std::this_thread::get_id());
  // Read without the lock, which is sound only because WaitIdle has returned and nothing is left
  // to run.
  for (auto id : seen.threads)
    EXPECT_EQ(id, thread.WorkerId());
}

TEST(ServiceThread, DelayedCallbackWaitsItsRealTimeWhileLaterOnesOvertakeIt) {
  ServiceThread thread("test");
  Deliveries seen;
  std::atomic<ServiceThread::Clock::time_point> lateRan{};
  // Taken before Post, so the measured span cannot come out shorter than the delay itself.
  const auto posted = ServiceThread::Clock::now();
  thread.Post(
      [&] {
        seen.Note(1)();
        lateRan = ServiceThread::Clock::now();
      },
      40ms);
  thread.Post(seen.Note(2));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{2, 1}));
  EXPECT_GE(lateRan.load() - posted, 40ms);
}

TEST(ServiceThread, PumpedDeliveryRunsOnlyAtPumpAndStillOnTheWorker) {
  ServiceThread thread("test");
  thread.SetDelivery(Delivery::Pumped);
  Deliveries seen;
  thread.Post(seen.Note(1));
  thread.Post(seen.Note(2));

  // Idle does not mean empty here: the wait succeeds while both callbacks are still held.
  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_TRUE(seen.Order().empty());
  EXPECT_EQ(thread.Pending(), 2u);

  EXPECT_EQ(thread.Pump(), 2u);
  EXPECT_EQ(seen.Order(), (std::vector<int>{1, 2}));
  for (auto id : seen.threads)
    EXPECT_EQ(id, thread.WorkerId());
  EXPECT_EQ(thread.Pump(), 0u);
}

TEST(ServiceThread, PumpLeavesDelayedCallbacksToPumpAll) {
  ServiceThread thread("test");
  thread.SetDelivery(Delivery::Pumped);
  Deliveries seen;
  // An hour outlasts the test, so callback 1 can run only because PumpAll disregards the delay.
  thread.Post(seen.Note(1), 1h);
  thread.Post(seen.Note(2));

  EXPECT_EQ(thread.Pump(), 1u);
  EXPECT_EQ(seen.Order(), (std::vector<int>{2}));
  EXPECT_EQ(thread.PumpAll(), 1u);
  EXPECT_EQ(seen.Order(), (std::vector<int>{2, 1}));
}

TEST(ServiceThread, SwitchingBackToThreadedDeliversWhatWasHeld) {
  ServiceThread thread("test");
  thread.SetDelivery(Delivery::Pumped);
  Deliveries seen;
  thread.Post(seen.Note(1));

  thread.SetDelivery(Delivery::Threaded);
  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{1}));
}

TEST(ServiceThread, ThrowingCallbackIsLoggedAndTheWorkerGoesOn) {
  engine::ScopedLogCapture log;
  ServiceThread thread("billing");
  Deliveries seen;
  thread.Post([] { throw std::runtime_error("socket closed"); });
  thread.Post(seen.Note(1));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{1}));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "billing"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "socket closed"));
}

TEST(ServiceThread, ClearDropsQueuedCallbacks) {
  ServiceThread thread("test");
  Deliveries seen;
  // The delay keeps callback 1 queued until Clear; without it the worker could run it first.
  thread.Post(seen.Note(1), 1h);
  thread.Clear();
  thread.Post(seen.Note(2));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{2}));
}

// On the game clock the threads hold everything until the frame in which it falls due; what
// a delivered callback posts at once to another thread comes in the same frame.
TEST(ServiceThread, OnTheGameClockDelaysCountInGameTimeAndAnswersComeInTheFrameTheyFallDue) {
  ServiceThread first("first");
  // The switch is static and covers both threads, the one built before it and the one built after.
  ServiceThread::UseGameClock(true);
  ServiceThread second("second");
  // Sets game time to 10, so the delays below fall due at 10.5 and 10.25.
  ServiceThread::DeliverDue(10);
  Deliveries seen;
  first.Post(seen.Note(1), 500ms);
  second.Post(
      [&] {
        seen.Note(2)();
        first.Post(seen.Note(3));
      },
      250ms);
  EXPECT_EQ(first.Pending() + second.Pending(), 2u);

  struct Frame {
    double at;
    size_t delivered;
    std::vector<int> order;
  };
  // At 10.25 callback 2 runs and posts 3 without delay, so that frame counts two; callback 1 waits
  // for 10.5. Both due times are exact in binary, so the boundary frames compare reliably.
  for (const Frame& frame : {Frame{10.2, 0, {}}, Frame{10.25, 2, {2, 3}}, Frame{10.49, 0, {2, 3}},
                             Frame{10.5, 1, {2, 3, 1}}}) {
    SCOPED_TRACE(frame.at);
    EXPECT_EQ(ServiceThread::DeliverDue(frame.at), frame.delivered);
    EXPECT_EQ(seen.Order(), frame.order);
  }
  // The clock choice is shared by the whole process, so it is put back for later tests.
  ServiceThread::UseGameClock(false);
  EXPECT_EQ(seen.threads, (std::vector{second.WorkerId(), first.WorkerId(), first.WorkerId()}));
}

} // namespace

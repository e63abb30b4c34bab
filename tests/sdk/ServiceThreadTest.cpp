/*
 * Checks the order, timing and thread of callbacks posted to a service thread. In threaded
 * delivery the worker runs them as they fall due; in pumped delivery they are held until Pump or
 * PumpAll is called, but still run on the worker. Tests post callbacks that note their id and
 * thread, wait or pump, and then compare the order. Clearing the queue and a throwing callback are
 * covered too.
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
  // Guards both vectors, which the worker fills while the test thread may read the order.
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;

  // The callback keeps a plain pointer to this object, so it must not run after the object is
  // gone.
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
  for (auto id : seen.threads)
    EXPECT_EQ(id, thread.WorkerId());
}

TEST(ServiceThread, DelayedCallbackWaitsItsRealTimeWhileLaterOnesOvertakeIt) {
  ServiceThread thread("test");
  Deliveries seen;
  // Written on the worker and read on the test thread, hence atomic.
  std::atomic<ServiceThread::Clock::time_point> lateRan{};
  const auto posted = ServiceThread::Clock::now();
  thread.Post(
      [&] {
        seen.Note(1)();
        lateRan = ServiceThread::Clock::now();
      },
      40ms);
  thread.Post(seen.Note(2));

  ASSERT_TRUE(thread.WaitIdle());
  // Callback 1 was posted first but is due 40 ms later, so 2 runs before it. WaitIdle waits for
  // both.
  EXPECT_EQ(seen.Order(), (std::vector<int>{2, 1}));
  EXPECT_GE(lateRan.load() - posted, 40ms);
}

TEST(ServiceThread, PumpedDeliveryRunsOnlyAtPumpAndStillOnTheWorker) {
  ServiceThread thread("test");
  thread.SetDelivery(Delivery::Pumped);
  Deliveries seen;
  thread.Post(seen.Note(1));
  thread.Post(seen.Note(2));

  // In pumped delivery idle does not mean empty: the wait succeeds while two callbacks are still
  // held.
  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_TRUE(seen.Order().empty());
  EXPECT_EQ(thread.Pending(), 2u);

  // Pump returns the number of callbacks run, and they have finished by then, so the order can be
  // read without another wait.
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
  thread.Post(seen.Note(1), 1h);
  thread.Post(seen.Note(2));

  EXPECT_EQ(thread.Pump(), 1u);
  EXPECT_EQ(seen.Order(), (std::vector<int>{2}));
  // PumpAll runs the callback at once although its hour has not passed, so long delays cost a test
  // no time.
  EXPECT_EQ(thread.PumpAll(), 1u);
  EXPECT_EQ(seen.Order(), (std::vector<int>{2, 1}));
}

TEST(ServiceThread, SwitchingBackToThreadedDeliversWhatWasHeld) {
  ServiceThread thread("test");
  thread.SetDelivery(Delivery::Pumped);
  Deliveries seen;
  thread.Post(seen.Note(1));

  // Leaving pumped mode releases the held callback without a call to Pump.
  thread.SetDelivery(Delivery::Threaded);
  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{1}));
}

TEST(ServiceThread, ThrowingCallbackIsLoggedAndTheWorkerGoesOn) {
  // The capture starts before the worker does, so it is in place when the error is logged.
  engine::ScopedLogCapture log;
  ServiceThread thread("billing");
  Deliveries seen;
  thread.Post([] { throw std::runtime_error("socket closed"); });
  thread.Post(seen.Note(1));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{1}));
  // The log must carry both the thread's name and the exception's text; callback 1 running
  // afterwards shows that the worker survived.
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "billing"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "socket closed"));
}

TEST(ServiceThread, ClearDropsQueuedCallbacks) {
  ServiceThread thread("test");
  Deliveries seen;
  // The long delay makes sure this callback is still queued when Clear is called.
  thread.Post(seen.Note(1), 1h);
  thread.Clear();
  // Clear empties the queue but does not stop the thread, so a later post still runs.
  thread.Post(seen.Note(2));

  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(seen.Order(), (std::vector<int>{2}));
}

} // namespace

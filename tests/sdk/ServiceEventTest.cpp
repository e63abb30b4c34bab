/*
 * Checks what happens to an event's handler list when it changes during a raise, first on one
 * thread and then with raises on a service thread while the main thread subscribes and
 * unsubscribes. Handlers count or log their calls, and the final Count() shows which subscriptions
 * are left.
 */
#include "sdk/ServiceEvent.hpp"
#include "sdk/ServiceThread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using sdk::EventSubscription;
using sdk::ServiceEvent;

TEST(ServiceEvent, ChangesDuringARaiseTakeEffectAtOnceForRemovalsAndNextTimeForNewcomers) {
  ServiceEvent<int> event;
  std::vector<std::string> calls;
  EventSubscription removed = 0;
  event.Subscribe([&](int value) {
    calls.push_back("first " + std::to_string(value));
    // `removed` is captured by reference and gets its real id before the first raise. The second
    // raise unsubscribes the same id again, which changes nothing.
    event.Unsubscribe(removed);
    if (value == 1) event.Subscribe([&](int v) { calls.push_back("late " + std::to_string(v)); });
  });
  removed =
      event.Subscribe([&](int value) { calls.push_back("removed " + std::to_string(value)); });

  event.Raise(1);
  event.Raise(2);
  // Raise 1 drops "removed" before its turn and adds "late", which first hears raise 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
  EXPECT_EQ(event.Count(), 2u);
}

// A handler that removes itself on the service thread hears one event only, as a one-shot
// subscription of the game would, while the main thread subscribes and unsubscribes meanwhile.
TEST(ServiceEventConcurrency, OneShotHandlerOnTheServiceThreadHearsOnceWhileOthersComeAndGo) {
  ServiceEvent<int> event;
  sdk::ServiceThread thread("events");
  std::atomic<int> oneShot{0};
  std::atomic<int> steady{0};
  // Atomic because the main thread stores the id and the worker reads it; the store comes before
  // the first post.
  std::atomic<EventSubscription> self{0};
  self = event.Subscribe([&](int) {
    ++oneShot;
    event.Unsubscribe(self);
  });
  event.Subscribe([&](int) { ++steady; });

  for (int i = 0; i < 200; ++i)
    thread.Post([&event, i] { event.Raise(i); });
  // These short-lived handlers may or may not catch a raise, so they count nothing; steady must
  // still reach exactly 200.
  for (int i = 0; i < 200; ++i)
    event.Unsubscribe(event.Subscribe([](int) {}));
  ASSERT_TRUE(thread.WaitIdle());

  EXPECT_EQ(oneShot, 1);
  EXPECT_EQ(steady, 200);
  EXPECT_EQ(event.Count(), 1u);
}

} // namespace

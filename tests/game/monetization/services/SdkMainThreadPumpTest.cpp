// The simulated services' main-thread callbacks run once per frame once the pump is installed.
#include "game/monetization/services/SdkMainThreadPump.hpp"
#include "sdk/MainThreadQueue.hpp"
#include "sdk/ServiceThread.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <thread>

namespace {

class SdkMainThreadPumpThreads : public ServicesTest {};

TEST_F(SdkMainThreadPumpThreads, ACallbackPostedOnAServiceThreadRunsInTheNextFrameOnTheMain) {
  // Posted callbacks wait in the queue until something drains it each frame, and installing this
  // module provides that.
  world.engine().Module<SdkMainThreadPump>();
  std::thread::id ranOn;
  int runs = 0;
  sdk::ServiceThread service("remoteconfig");
  service.Post([&] {
    sdk::MainThreadQueue::Post([&] {
      ranOn = std::this_thread::get_id();
      ++runs;
    });
  });
  ASSERT_TRUE(service.WaitIdle());
  // The service thread has finished, so the callback is already posted; still at 0, it shows that
  // posting alone runs nothing.
  EXPECT_EQ(runs, 0);

  // The second frame would reveal a callback that is run again.
  world.Frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace

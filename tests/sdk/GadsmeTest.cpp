/*
 * Checks that billboard impressions reach subscribers on the thread the test picks, and that the
 * service follows the current camera. A raised impression runs the handlers at once, or waits in
 * the service thread's queue or the main thread's queue until that queue is run. Init must come
 * first, since before it an impression is refused. The handler stores what it gets under a lock
 * because it may run on any of these threads.
 */
#include "sdk/gadsme/Gadsme.hpp"

#include "engine/core/Objects.hpp"
#include "sdk/MainThreadQueue.hpp"
#include "tests/support/TestWorld.hpp"

#include "SdkTestSupport.hpp"

#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace sdk::gadsme;

struct Seen {
  ImpressionData impression;
  std::thread::id thread;
};

// The billboard SDK raises its impressions where the test chooses: the kit's handler must cope
// with any thread.
class GadsmeThreads : public sdk::test::SdkTest {
protected:
  // The returned subscription is needed only to unsubscribe; dropping it leaves the handler in
  // place, as the first test does.
  sdk::EventSubscription Listen() {
    return Service().SubscribeImpression([this](const ImpressionData& impression) {
      std::lock_guard lock(mutex);
      seen.push_back({impression, std::this_thread::get_id()});
    });
  }
  // Copies what has arrived so far without waiting, so tests first pump or wait for the thread
  // concerned.
  std::vector<Seen> Heard() {
    std::lock_guard lock(mutex);
    return seen;
  }

  std::mutex mutex;
  std::vector<Seen> seen;
};

TEST_F(GadsmeThreads, ImpressionReachesTheSubscriberOnTheChosenThread) {
  Service().Init();
  Listen();
  struct Case {
    const char* name;
    RaiseOn on;
    bool atOnce; // heard inside RaiseImpression
    std::thread::id thread;
  };
  const Case cases[] = {
      {"service thread", RaiseOn::ServiceThread, false, Service().Thread().WorkerId()},
      {"main thread", RaiseOn::MainThread, false, std::this_thread::get_id()},
      {"caller", RaiseOn::Caller, true, std::this_thread::get_id()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The subscription lasts through all the cases, so the list is emptied to let each case
      // count from zero.
      std::lock_guard lock(mutex);
      seen.clear();
    }
    Service().Thread().SetDelivery(sdk::Delivery::Pumped);
    const ImpressionData impression{"billboard-7", "EUR", 0.0042, {"Display"}};
    ASSERT_TRUE(Service().RaiseImpression(impression, c.on));
    // Only the caller's case is heard at this point; the other two are still queued.
    EXPECT_EQ(Heard().size(), c.atOnce ? 1u : 0u);

    Service().Thread().Pump();
    // Both queues are run in every case, so a single entry also shows that the impression was not
    // delivered twice. RunPending works on the thread that calls it, here the test's own.
    sdk::MainThreadQueue::RunPending();
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].thread, c.thread);
    EXPECT_EQ(heard[0].impression.placementId, "billboard-7");
    EXPECT_EQ(heard[0].impression.currency, "EUR");
    EXPECT_DOUBLE_EQ(heard[0].impression.netRevenue, 0.0042);
    EXPECT_EQ(heard[0].impression.adFormat.name, "Display");
  }
}

TEST_F(GadsmeThreads, NothingIsRaisedBeforeTheStartOrToAHandlerThatLeft) {
  Listen();
  const auto leaving = Listen();
  // Refused although two handlers are subscribed, because the service has not been started.
  EXPECT_FALSE(Service().RaiseImpression({}, RaiseOn::Caller));
  EXPECT_EQ(Service().ImpressionSubscribers(), 2u) << "each subscription adds a handler";

  Service().Init();
  Service().UnsubscribeImpression(leaving);
  ASSERT_TRUE(Service().RaiseImpression({std::nullopt, "USD", 0.001, {"Video"}}));
  ASSERT_TRUE(Service().Thread().WaitIdle());
  const auto heard = Heard();
  // Two handlers were added and one was removed, so the impression is heard once.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].impression.placementId.has_value());
  EXPECT_EQ(Service().Calls().Count("SubscribeImpression"), 2u);
  EXPECT_EQ(Service().Calls().Count("UnsubscribeImpression"), 1u);
}

// Any Behaviour can stand as the camera, so an empty one is enough.
class FakeCamera : public engine::Behaviour {};

class Gadsme : public sdk::test::SdkTest {};

TEST_F(Gadsme, CameraIsTheLatestSetAndReadsEmptyOnceDestroyed) {
  TestWorld world;
  auto& first = world.Spawn<FakeCamera>("Main Camera");
  auto& second = world.Spawn<FakeCamera>("Cut Scene Camera");
  Service().SetMainCamera(first);
  Service().SetMainCamera(second);
  EXPECT_EQ(Service().MainCamera().Get(), &second);
  // The recorded argument is the name of the camera's object.
  EXPECT_EQ(Service().Calls().Last("SetMainCamera")->args["camera"], "Cut Scene Camera");

  // Destroys within the call, so the service's reference must read empty on the very next line
  // without a frame in between.
  engine::DestroyImmediate(second.gameObject());
  EXPECT_FALSE(Service().MainCamera());
  Service().SetMainCamera(nullptr);
  EXPECT_TRUE(Service().Calls().Last("SetMainCamera")->args["camera"].is_null());
}

} // namespace

#include "game/frontend/InAppReview.hpp"
#include "sdk/review/ReviewService.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

namespace {

using sdk::Outcome;
using sdk::review::Service;

// The menu's review button on the simulated store service, answered when the test pumps it.
class InAppReviewTest : public FrontendTest {
protected:
  InAppReviewTest() {
    Service().Reset();
    Service().Thread().SetDelivery(sdk::Delivery::Pumped);
    Load("MainMenu");
  }
  ~InAppReviewTest() override { Service().Reset(); }

  // The service answers what it was asked, and the routine sees it in the next frame.
  void Answer() {
    while (Service().Thread().PumpAll() > 0) {
    }
    world.Frame();
  }
};

TEST_F(InAppReviewTest, ButtonRequestsThenLaunchesTheFlowAndLogsSuccess) {
  engine::ScopedLogCapture log;
  Tap("ReviewButton");
  ASSERT_TRUE(InAppReview::Instance);
  Answer();
  Answer();
  EXPECT_EQ(Service().FlowsShown(), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "In app Review Successfull!"));
}

TEST_F(InAppReviewTest, FailedRequestOrLaunchEndsQuietly) {
  for (const char* failing : {"RequestReviewFlow", "LaunchReviewFlow"}) {
    SCOPED_TRACE(failing);
    Service().Script().Queue(failing, Outcome::Error(2, "network"));
    engine::ScopedLogCapture log;
    InAppReview::Instance->ShowInGameRating();
    Answer();
    Answer();
    EXPECT_EQ(Service().FlowsShown(), 0);
    EXPECT_FALSE(log->Contains("In app Review Successfull!"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  }
  EXPECT_EQ(Service().Calls().Count("LaunchReviewFlow"), 1) << "no launch after a failed request";
}

TEST_F(InAppReviewTest, EachPressUsesAClientOfItsOwn) {
  InAppReview::Instance->ShowInGameRating();
  InAppReview::Instance->ShowInGameRating();
  Answer();
  Answer();
  EXPECT_EQ(Service().Calls().Count("CreateClient"), 2);
  EXPECT_EQ(Service().FlowsShown(), 2);
}

// The service answering from its own thread, as in the running game: the routine polls the
// operations on the main thread while the service completes them.
TEST_F(InAppReviewTest, ReviewFlowThreadedWithTheServiceAnsweringFromItsOwnThread) {
  Service().Thread().SetDelivery(sdk::Delivery::Threaded);
  engine::ScopedLogCapture log;
  InAppReview::Instance->ShowInGameRating();
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(Service().Thread().WaitIdle());
    world.Frame();
  }
  EXPECT_EQ(Service().FlowsShown(), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "In app Review Successfull!"));
}

} // namespace

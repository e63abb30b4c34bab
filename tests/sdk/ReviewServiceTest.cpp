/*
 * Checks the review flow from request to launch, with the service held in pumped delivery so that
 * nothing is answered until a test asks for it. A client requests a flow, Answer() completes the
 * operation, and the information it yields is passed to a launch, which needs an answer of its
 * own. Outcomes must be queued before the call they are meant for. The tests then read the
 * operation's state and error code, the recorded calls and the number of flows shown.
 */
#include "sdk/review/ReviewService.hpp"

#include "SdkTestSupport.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace sdk::review;
using sdk::Outcome;

// The review service answers on its own thread; pumped here so a test sees the moment between
// the call and its answer.
class ReviewServiceTest : public sdk::test::SdkTest {
protected:
  // The base SetUp resets the services, so pumped delivery is chosen after it and applies to the
  // fresh state.
  void SetUp() override {
    SdkTest::SetUp();
    Service().Thread().SetDelivery(sdk::Delivery::Pumped);
  }

  static void Answer() {
    // Pumping repeats until a round runs nothing, so a callback posted by another callback is run
    // as well.
    while (Service().Thread().PumpAll() > 0) {
    }
  }

  // Names are returned in recorded order, repeats included, so a test can compare the whole
  // sequence of calls.
  static std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const auto& call : Service().Calls().All())
      names.push_back(call.name);
    return names;
  }
};

TEST_F(ReviewServiceTest, RequestThenLaunchCompleteLaterAndShowOneFlow) {
  const ReviewManager client;
  auto request = client.RequestReviewFlow();
  EXPECT_FALSE(request->isDone()) << "the answer comes from the service thread";
  Answer();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
  ASSERT_TRUE(request->GetResult());
  EXPECT_EQ(request->GetResult()->client, client.Id());

  // The result is dereferenced here, which is valid only because the request was answered and its
  // result checked above.
  auto launch = client.LaunchReviewFlow(*request->GetResult());
  EXPECT_FALSE(launch->isDone());
  Answer();
  ASSERT_TRUE(launch->isDone());
  EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
  EXPECT_FALSE(launch->GetResult()) << "a launch gives nothing but its error code";
  EXPECT_EQ(Service().FlowsShown(), 1);
  EXPECT_THAT(CallNames(),
              testing::ElementsAre("CreateClient", "RequestReviewFlow", "LaunchReviewFlow"));
  EXPECT_EQ(Service().Calls().Last("LaunchReviewFlow")->args["client"], client.Id());
}

TEST_F(ReviewServiceTest, ScriptedErrorsAnswerWithTheirCodeAndNoInformation) {
  struct Case {
    int scripted;
    ReviewErrorCode expected;
  };
  // Scripted codes 2 and 3 map to errors of their own; 0 and 99 both end as InternalError, so an
  // error outcome with code 0 is never taken for NoError.
  for (const Case c :
       {Case{2, ReviewErrorCode::NetworkError}, Case{3, ReviewErrorCode::StoreNotFound},
        Case{0, ReviewErrorCode::InternalError}, // no code of its own still fails
        Case{99, ReviewErrorCode::InternalError}}) {
    Service().Script().Queue("RequestReviewFlow", Outcome::Error(c.scripted, "scripted"));
    // The manager is a temporary that is gone before Answer() runs, yet the operation still
    // completes.
    auto request = ReviewManager().RequestReviewFlow();
    Answer();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->Error(), c.expected) << c.scripted;
    EXPECT_FALSE(request->GetResult());
  }

  const ReviewManager client;
  // Each queued error was used up by one request in the loop, so this one gets the default success
  // and has information to launch with.
  auto request = client.RequestReviewFlow();
  Answer();
  Service().Script().Queue("LaunchReviewFlow", Outcome::Error(3, "no store"));
  auto launch = client.LaunchReviewFlow(*request->GetResult());
  Answer();
  EXPECT_EQ(launch->Error(), ReviewErrorCode::StoreNotFound);
  EXPECT_EQ(Service().FlowsShown(), 0);
}

TEST_F(ReviewServiceTest, InformationLaunchesOnceAndOnlyThroughItsOwnClient) {
  const ReviewManager first;
  const ReviewManager second;
  auto request = first.RequestReviewFlow();
  Answer();
  const ReviewInfo info = *request->GetResult();

  // The foreign launch goes first on purpose: it is refused without using up the information, so
  // the owner's launch after it still succeeds and only the third is too late.
  auto foreign = second.LaunchReviewFlow(info);
  auto own = first.LaunchReviewFlow(info);
  auto again = first.LaunchReviewFlow(info);
  Answer();
  EXPECT_EQ(foreign->Error(), ReviewErrorCode::InvalidRequest);
  EXPECT_EQ(own->Error(), ReviewErrorCode::NoError);
  EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest) << "a launch uses it up";
  EXPECT_EQ(Service().FlowsShown(), 1);
}

TEST_F(ReviewServiceTest, ADelayedOrNeverAnsweredRequestStaysOpen) {
  Service().Script().Queue("RequestReviewFlow", Outcome::Delay(30, Outcome::Success()));
  Service().Script().Queue("RequestReviewFlow", Outcome::Never());
  auto delayed = ReviewManager().RequestReviewFlow();
  auto never = ReviewManager().RequestReviewFlow();
  // Pump runs only what is due, so the answer delayed by 30 seconds stays queued; PumpAll inside
  // Answer() then runs it without waiting.
  Service().Thread().Pump();
  EXPECT_FALSE(delayed->isDone()) << "not due yet";
  Answer();
  EXPECT_TRUE(delayed->isDone());
  EXPECT_FALSE(never->isDone());
}

} // namespace

/*
 * Follows a high rating into the store's review flow and checks how the rating objects are made
 * from a scene. The review wrapper asks for review information when it starts, a high rating later
 * launches the flow with it, and a failure on the way opens the store page instead. With pumped
 * delivery nothing is answered until AnswerReview, so outcomes are queued first and each answer is
 * let through in turn. The scene cases load the same level and count what the loader leaves, and
 * the last fixture lets the service answer from its own worker.
 */
#include "engine/core/SceneManager.hpp"
#include "game/monetization/rating/ANROperation.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "tests/game/monetization/rating/RatingTestSupport.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace {

using sdk::Outcome;
using testing::ElementsAre;

class RatingReview : public RatingWorld {
protected:
  // A high rating submitted, with the review wrapper's start request answered as scripted.
  void SubmitFiveStarsAfterStartRequest(Outcome startRequest) {
    // The outcome is queued before the wrapper is made, because the wrapper sends its request as
    // it starts.
    Review().Script().Queue("RequestReviewFlow", startRequest);
    MakeReview();
    // The start request is answered before the rating, so the submission finds either stored
    // information or a request that has already failed.
    AnswerReview();
    FakeRating& prompt = MakePrompt();
    prompt.Rate(5);
    // On return the submission has run, but whatever it asked of the review service still waits
    // for the caller's next AnswerReview.
    world.RunSeconds(FakeRating::SubmitDelay);
  }
};

TEST_F(RatingReview, HighRatingWithInformationLaunchesTheFlowAndFallsBackOnItsError) {
  struct Case {
    // A launch that succeeds shows one flow and opens no page; one that fails shows none and opens
    // one page.
    Outcome launch;
    int flowsShown;
    size_t storePages;
  };
  for (const Case& c :
       {Case{Outcome::Success(), 1, 0}, Case{Outcome::Error(1, "launch failed"), 0, 1}}) {
    // Resetting the services gives each round call counts that begin at zero, and the pumped
    // delivery is then chosen again for the fresh review service.
    sdk::ResetAll();
    Review().Thread().SetDelivery(sdk::Delivery::Pumped);
    // Opened pages are recorded by the engine's Application and not by the simulated services, so
    // each round compares against the count it started with.
    const size_t pagesBefore = StorePageOpenings();
    Review().Script().Queue("LaunchReviewFlow", c.launch);
    SubmitFiveStarsAfterStartRequest(Outcome::Success());
    EXPECT_TRUE(log->Contains("Review Initialized"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Rate Original"));
    EXPECT_TRUE(log->Contains("Launching Review"));

    AnswerReview();
    EXPECT_EQ(Review().FlowsShown(), c.flowsShown);
    EXPECT_EQ(StorePageOpenings() - pagesBefore, c.storePages);
    EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u) << "the start's information";
    // Both objects are single instances for the run. Without their removal the next round's
    // wrapper would find the first one in place and delete itself without asking for anything.
    engine::DestroyImmediate(AppRating::instance->gameObject());
    engine::DestroyImmediate(FakeRating::instance->gameObject());
  }
}

TEST_F(RatingReview, WithoutInformationAFailedForcedRequestOpensTheStorePageOnce) {
  // Two equal errors end up in the queue, this one and the one the helper adds: the first request
  // takes one and the forced request the other.
  Review().Script().Queue("RequestReviewFlow", Outcome::Error(2, "offline"));
  SubmitFiveStarsAfterStartRequest(Outcome::Error(2, "offline"));
  AnswerReview();
  EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 2u) << "at start, then forced";
  EXPECT_EQ(StorePageOpenings(), 1u);
  EXPECT_EQ(Review().Calls().Count("LaunchReviewFlow"), 0u);
  EXPECT_FALSE(log->Contains("Launching Review"));
}

TEST_F(RatingReview, ALaunchUsesTheInformationUpSoTheNextOneAsksAgain) {
  SubmitFiveStarsAfterStartRequest(Outcome::Success());
  AnswerReview();
  ASSERT_EQ(Review().FlowsShown(), 1);

  AppRating::instance->RateAndReview();
  // AnswerReview pumps first and then runs two frames. The launch is only asked for in those
  // frames, once the request's answer is seen, so it needs a second call to be answered.
  AnswerReview(); // the forced request
  AnswerReview(); // the launch with its answer
  EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 2u);
  EXPECT_EQ(Review().FlowsShown(), 2);
  EXPECT_EQ(StorePageOpenings(), 0u);
}

TEST_F(RatingReview, ASecondWrapperRemovesItsOwnObjectAndAsksNothing) {
  AppRating& first = MakeReview();
  // The object is held through a Ref, since it destroys itself within the next frames and a plain
  // reference to it would dangle.
  engine::Ref<engine::GameObject> second(&Make("monetization/AppRating"));
  world.Frames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(AppRating::instance.Get(), &first);
  EXPECT_EQ(Review().Calls().Count("CreateClient"), 1u);
  EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u);
}

// The loader as a gameplay scene carries it: loaded twice, the run keeps one of each object.
class RatingServicesInScene : public RatingWorld {
protected:
  // The level holds nothing but the loader, so every prompt, wrapper and watchdog found later was
  // made from the three templates it names.
  RatingServicesInScene() {
    world.scenes().SetBuildList({"Level"});
    world.scenes().AddSceneText("Level", R"({"objects": [
      {"id": 1, "name": "RatingServices", "components": [{"type": "RatingServicesLoader",
        "fields": {"Prompt": {"template": "monetization/RatingPrompt"},
                   "Review": {"template": "monetization/AppRating"},
                   "Watchdog": {"template": "monetization/ANRWatchdog"}}}]}]})");
  }

  void LoadLevel() {
    engine::SceneManager::LoadScene("Level");
    world.Frames(2);
  }

  static std::vector<std::string> BridgeCalls() {
    std::vector<std::string> names;
    // The bridge records other calls too, such as toasts and log lines, so only the watchdog's are
    // kept for the exact comparisons.
    for (const auto& call : sdk::android::Bridge().Calls().All())
      if (call.name.starts_with("ANRSucker")) names.push_back(call.name);
    return names;
  }
};

TEST_F(RatingServicesInScene, EachRunLongObjectIsMadeOnceAndTheWatchdogStartsOnce) {
  LoadLevel();
  // The second load brings in a second loader, which must find the objects of the first one still
  // alive and make no more.
  LoadLevel();
  EXPECT_EQ(engine::FindObjectsByType<FakeRating>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsByType<AppRating>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsByType<ANROperation>().size(), 1u);
  EXPECT_THAT(BridgeCalls(), ElementsAre("ANRSucker.create", "ANRSucker.start"));
  EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(RatingServicesInScene, AFailingWatchdogReachesTheErrorLogAndTheRestRuns) {
  sdk::android::Bridge().ThrowOn("ANRSucker.create", "java.lang.ClassNotFoundException");
  LoadLevel();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ClassNotFoundException"));
  // The create call is recorded although it throws, and no start follows it.
  EXPECT_THAT(BridgeCalls(), ElementsAre("ANRSucker.create"));
  FakeRating::instance->ShowFakeRatingPanel();
  EXPECT_TRUE(FakeRating::instance->Popup->activeSelf());
}

} // namespace

namespace {

// The review service answering from its own worker, as the real one does, while the routines
// poll on the main thread.
class RatingReviewThreads : public RatingWorld {
protected:
  // The base fixture has already chosen pumped delivery; this replaces it before any wrapper is
  // made.
  RatingReviewThreads() { Review().Thread().SetDelivery(sdk::Delivery::Threaded); }

  void Settle() {
    // Each round lets the worker finish and then gives the routines a frame, in which they may
    // send their next request; hence the repetition. A failed ASSERT here leaves only Settle, not
    // the test that called it.
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(Review().Thread().WaitIdle());
      world.Frame();
    }
  }
};

TEST_F(RatingReviewThreads, AnswersFromTheWorkerReachTheWaitingRoutines) {
  MakeReview();
  Settle();
  ASSERT_TRUE(log->Contains("Review Initialized"));
  // Four stars already count as a high rating, while three, in the prompt's own tests, do not.
  MakePrompt().Rate(4);
  world.RunSeconds(FakeRating::SubmitDelay);
  Settle();
  EXPECT_EQ(Review().FlowsShown(), 1);
  // The answers arrive on the worker, but the launch itself has to be called from the main thread.
  EXPECT_EQ(Review().Calls().Last("LaunchReviewFlow")->thread, std::this_thread::get_id());
  EXPECT_EQ(StorePageOpenings(), 0u);
}

} // namespace

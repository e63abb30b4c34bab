/*
 * Drives the fake rating prompt from a star press to its submission, mostly by calling Rate and
 * once by tapping the authored button. A press changes the stars at once, but the stored IsRated
 * and Rating keys, the Extras event and the closing of the popup wait for FakeRating::SubmitDelay
 * of world time. Each case therefore runs the frames itself before checking the outcome. The
 * settings decide whether a later prompt may show, and FakeRating::instance decides which prompt
 * is live.
 */
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/game/monetization/rating/RatingTestSupport.hpp"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RatingPrompt : public RatingWorld {};

TEST_F(RatingPrompt, ThreeStarsSubmitOnceAfterTheDelayWithoutTheReviewFlow) {
  FakeRating& prompt = MakePrompt();
  prompt.ShowFakeRatingPanel();
  ASSERT_TRUE(prompt.Popup->activeSelf());

  prompt.Rate(3);
  EXPECT_THAT(StarsShown(prompt), ElementsAre(true, true, true, false, false));
  EXPECT_EQ(prompt.text->text, "");
  EXPECT_FALSE(prompt.emoji->activeSelf());

  // This also checks that IsRated is still 0 one frame before the delay ends, so a submission that
  // comes too early fails as well as a missing one.
  RunToSubmission();
  EXPECT_EQ(engine::Prefs::GetInt("IsRated", 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Rating", 0), 3);
  EXPECT_THAT(Events("Extras"), ElementsAre(R"({"Rate":"3"})"));
  EXPECT_FALSE(prompt.Popup->activeSelf());
  EXPECT_FALSE(log->Contains("Rate Original"));
  EXPECT_EQ(Review().Calls().Count("LaunchReviewFlow"), 0u);
  EXPECT_TRUE(ads->MrecStatus) << "the MREC is asked for";
}

TEST_F(RatingPrompt, EveryPressSubmitsOnceWithTheCountOfTheLatestPress) {
  FakeRating& prompt = MakePrompt();
  prompt.ShowFakeRatingPanel();
  prompt.Rate(5);
  // The second press has to land while the first one's delay is still running, otherwise the first
  // would be submitted with 5.
  world.Frames(10);
  prompt.Rate(2);
  EXPECT_THAT(StarsShown(prompt), ElementsAre(true, true, false, false, false));
  EXPECT_EQ(prompt.text->text, "THANK YOU SO MUCH !") << "a lower count resets nothing";
  EXPECT_TRUE(prompt.emoji->activeSelf());

  // One full delay after the second press covers both pending submissions. Each takes the count at
  // the time it is sent, so 2 goes out twice, 5 never does, and the high-rating line stays out of
  // the log.
  world.RunSeconds(FakeRating::SubmitDelay);
  EXPECT_THAT(Events("Extras"), ElementsAre(R"({"Rate":"2"})", R"({"Rate":"2"})"));
  EXPECT_EQ(engine::Prefs::GetInt("Rating", 0), 2);
  EXPECT_FALSE(log->Contains("Rate Original"));
}

TEST_F(RatingPrompt, ASubmittedRatingKeepsThePromptAwayAlsoAfterARestart) {
  engine::test::TempFolder folder;
  engine::Prefs::Install(engine::PrefsStore::Open(folder / "prefs.db"));
  FakeRating& prompt = MakePrompt();
  prompt.Rate(1);
  world.RunSeconds(FakeRating::SubmitDelay);
  ASSERT_TRUE(engine::Prefs::Save());

  // Dropping the open store leaves prefs.db as the only place the second prompt can learn of the
  // rating from, which is why Save has to come first.
  engine::Prefs::Reset();
  engine::Prefs::Install(engine::PrefsStore::Open(folder / "prefs.db"));
  FakeRating& next = MakePrompt();
  next.ShowFakeRatingPanel();
  EXPECT_FALSE(next.Popup->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("Rating", 0), 1);
}

TEST_F(RatingPrompt, WithoutTheAdvertFacadeTheSubmissionIsStillMadeAndTheGapLogged) {
  engine::DestroyImmediate(ads->gameObject());
  FakeRating& prompt = MakePrompt();
  prompt.Rate(2);
  world.RunSeconds(FakeRating::SubmitDelay);
  EXPECT_EQ(engine::Prefs::GetInt("IsRated", 0), 1);
  EXPECT_THAT(Events("Extras"), ElementsAre(R"({"Rate":"2"})"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no AdsManager"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(RatingPrompt, ANewerPromptTakesOverAndTheOlderLeavesNothingOnScreen) {
  FakeRating& older = MakePrompt();
  older.ShowFakeRatingPanel();
  // Both references are taken before the newer prompt exists, because making it removes the older
  // FakeRating component and `older` may not be used after that.
  engine::Ref<engine::GameObject> olderPopup = older.Popup;
  engine::Ref<engine::GameObject> olderObject(&older.gameObject());
  older.Rate(5);

  FakeRating& newer = MakePrompt();
  EXPECT_EQ(FakeRating::instance.Get(), &newer);
  EXPECT_TRUE(olderObject) << "its object stays";
  EXPECT_EQ(olderObject->GetComponent<FakeRating>(), nullptr);
  EXPECT_FALSE(olderPopup->activeSelf()) << "no prompt whose buttons reach nothing";

  world.RunSeconds(FakeRating::SubmitDelay);
  EXPECT_THAT(Events("Extras"), IsEmpty()) << "the older prompt's press went with it";
}

// The prompt as the player meets it: star buttons of the authored template, tapped.
TEST_F(RatingPrompt, TappingTheFifthStarOfTheAuthoredPromptRatesFive) {
  // Here the press travels through the event system, so the case fails if the template's fifth
  // button is not wired to a rating of five.
  world.Spawn<engine::EventSystem>("EventSystem");
  FakeRating& prompt = MakePrompt();
  prompt.ShowFakeRatingPanel();
  world.Frame();

  engine::Input::Script().Tap("StarButton5");
  world.Frames(3);
  EXPECT_THAT(StarsShown(prompt), ElementsAre(true, true, true, true, true));
  EXPECT_TRUE(prompt.emoji->activeSelf());
  world.RunSeconds(FakeRating::SubmitDelay);
  EXPECT_EQ(engine::Prefs::GetInt("Rating", 0), 5);
  EXPECT_FALSE(prompt.Popup->activeSelf());
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Rate Original"));
}

} // namespace

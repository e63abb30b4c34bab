// The level results on the real "GamePlay" scene: the complete panel, what it credits and
// stores, the buttons that lead on, the double reward and the rating prompt of the first
// completed level.
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "game/monetization/rating/AppRating.hpp"
#include "game/monetization/rating/FakeRating.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Opens the level results in a scripted gameplay world, taps panel buttons by name, then checks
// what was credited, stored, logged, advertised and loaded. A test reaches the complete panel by
// playing level 1 or, faster, by setting the coins and asking for the popup directly. GameData,
// Prefs, the time scale and the rating prompt are reached through statics, so a test that loops
// over cases has to clear what the case before it left. Presses and popups are followed by frames
// before anything is checked.
class Results : public ::testing::Test {
protected:
  // Held by pointer so that a test can end one world and start another, as a restart does. Call
  // reset() before make_unique: a plain assignment would build the new world while the old one
  // still lives.
  std::unique_ptr<GamePlaySceneWorld> world = std::make_unique<GamePlaySceneWorld>();
  engine::ScopedLogCapture log;

  Results() {
    // The menu itself belongs to the front end; here only its arrival counts.
    world->scenes().AddSceneText("MainMenu", R"({"objects": []})");
    // The spelling is the scene name that Next loads from free mode, so it has to stay as it is. A
    // world that a test builds later does not get these two empty scenes from here.
    world->scenes().AddSceneText("FreeModeSelction", R"({"objects": []})");
  }

  // Plays Career level 1 from its objective to its complete panel.
  void PlayFirstLevel() {
    world->Play(GameModes::Career, 1);
    // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(world->PlayThrough(60));
  }

  // Opens the complete panel of a level without playing it, with `coins` collected. Unless the
  // rating is `offered` there, an earlier level offered it, so no prompt covers the panel.
  void Complete(GameModes mode, int level, int coins = 0, bool offered = false) {
    // Has to be stored before the panel opens, since that is when the prompt is decided on. With
    // `offered` set the key is left alone, so the caller needs it to be unset already.
    if (!offered) engine::Prefs::SetInt("Rate", 1);
    world->Play(mode, level);
    // Set between loading the level and opening the panel, because the popup credits whatever has
    // been collected by then.
    world->Screens().CollectedCoins = coins;
    world->Screens().LevelCompletePopup(0);
    world->Frame();
  }

  // The three frames let the press take effect, including a scene load, so callers can check the
  // outcome straight away.
  void Tap(const char* button) {
    world->Script().Tap(button);
    world->Frames(3);
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
  // Looks the mode up anew at each call, so nothing stale is held across
  // GameData::ResetForTests(). Levels are numbered from 1 but stored from 0: level 2 is Levels[1].
  static ModesData& Career() { return *GameData::Instance().GetMode(GameModes::Career); }
  static std::string Stored() { return engine::Prefs::GetString("GameData_PrefsKey"); }
  // Copies the tail of the advert list. Take adverts.size() before the action and pass it here;
  // `from` must not be larger than the present size.
  std::vector<std::string> AdvertsSince(size_t from) const {
    return {world->adverts.begin() + static_cast<long>(from), world->adverts.end()};
  }
  // A scene without a prompt instance counts as not showing one.
  static bool PromptShown() {
    return FakeRating::instance && FakeRating::instance->Popup->activeSelf();
  }
};

TEST_F(Results, APlayedLevelIsCreditedOnceUnlocksTheNextAndSurvivesARestart) {
  engine::test::TempFolder folder;
  // The store on disk outlives the world. GameData is reset along with it so that later checks see
  // what was read from the file, not what was still in memory.
  auto openStore = [&] {
    engine::Prefs::Install(engine::PrefsStore::Open(folder / "prefs.db"));
    GameData::ResetForTests();
  };
  openStore();
  PlayFirstLevel();
  EXPECT_EQ(world->Find("CompleteCoins").GetComponent<engine::Text>()->text, "500");
  EXPECT_EQ(GameData::Instance().Coins, 500);
  world->Screens().LevelCompletePopup(0); // the tank shot and the job sequence may both ask
  world->Frame();
  // Were the second popup credited as well, this would be 1000. The exact event list below
  // likewise rules out a second "Complete".
  EXPECT_EQ(GameData::Instance().Coins, 500);
  EXPECT_TRUE(Career().Levels[0].IsCompleted);
  EXPECT_TRUE(Career().Levels[1].IsUnlocked);
  EXPECT_THAT(world->events,
              ElementsAre(ElementsAre("Progression", "Career", "Level_1", "Start"),
                          ElementsAre("Progression", "Career", "Level_1", "Complete")));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the scene runs on behind the panel";

  ASSERT_TRUE(PromptShown()) << "the first completed level";
  Tap("StarButton5");
  // The prompt covers the panel and closes once this delay has passed after the star, so Next is
  // tapped after it.
  world->RunSeconds(FakeRating::SubmitDelay);
  Tap("Next");
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(Career().SelectedLevel, 2);
  EXPECT_FALSE(world->Screens().isCompleted) << "a new level, a new controller";
  EXPECT_THAT(Stored(), testing::HasSubstr("\"SelectedLevel\":2"));

  // The player saves the store when it quits; the next run reads it back.
  ASSERT_TRUE(engine::Prefs::Save());
  world.reset();
  world = std::make_unique<GamePlaySceneWorld>();
  openStore();
  EXPECT_EQ(GameData::Instance().Coins, 500);
  EXPECT_EQ(Career().SelectedLevel, 2);
  EXPECT_TRUE(Career().Levels[1].IsUnlocked);
  EXPECT_TRUE(Career().Levels[0].IsCompleted);
  // Loads the scene directly instead of calling Play(), which is given a level. The "Level_2"
  // event can then come from nothing but the stored selection.
  engine::SceneManager::LoadScene("GamePlay");
  world->Frame();
  EXPECT_EQ(world->events.back(),
            (std::vector<std::string>{"Progression", "Career", "Level_2", "Start"}));
}

TEST_F(Results, OnlyTheThresholdLevelItselfOpensTheNextMode) {
  struct Case {
    GameModes mode;
    int level;
    int threshold;
    bool snowOpens;
    bool freeOpens;
  };
  for (const Case& c :
       {Case{GameModes::Career, 3, 3, true, false},
        Case{GameModes::Career, 4, 3, false, false}, // level 3 skipped
        Case{GameModes::Career, 2, 3, false, false},
        Case{GameModes::Career, 5, 5, true, false}, // the last Career level
        Case{GameModes::Snow, 3, 3, false, true}, Case{GameModes::Snow, 5, 3, false, false}}) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " level " << c.level);
    // A mode opened by an earlier case would still be open in the next one. The wipe comes before
    // Complete(), which stores "Rate" again.
    engine::Prefs::DeleteAll();
    GameData::ResetForTests();
    // Both modes get the same threshold, and the level must equal it: with 3, finishing level 3
    // opens the next mode, while 2 and 4 do not.
    world->careerLevelsToPlay = world->snowLevelsToPlay = c.threshold;
    Complete(c.mode, c.level);
    EXPECT_EQ(MainMenuHandler::SnowModeOpen(), c.snowOpens);
    EXPECT_EQ(MainMenuHandler::FreeModeOpen(), c.freeOpens);
  }
}

TEST_F(Results, FirstCompletedLevelOffersTheRatingPromptAndLaterOnesTheMREC) {
  Complete(GameModes::Career, 1, 0, true);
  EXPECT_TRUE(PromptShown());
  // Offering the prompt is enough to set the key, before any star is tapped, so closing it unrated
  // still uses up the offer.
  EXPECT_EQ(engine::Prefs::GetInt("Rate", 0), 1);
  EXPECT_THAT(world->adverts, Not(Contains("ShowMREC")));
  EXPECT_THAT(world->adverts,
              testing::IsSupersetOf({"ShowBanner", "Interstitial GamePlay_LevelComplete"}));

  FakeRating::instance->Popup->SetActive(false); // closed without a rating
  Tap("Retry");
  // Counted after Retry has loaded a new level, so the exact list below holds just what the second
  // completion asks for.
  const size_t before = world->adverts.size();
  world->Screens().LevelCompletePopup(0);
  world->Frame();
  EXPECT_FALSE(PromptShown());
  EXPECT_THAT(AdvertsSince(before),
              ElementsAre("ShowMREC", "ShowBanner", "Interstitial GamePlay_LevelComplete"));
}

TEST_F(Results, PausingShowsTheMrecAndAsksForThePauseInterstitialByItsPlacement) {
  world->Play(GameModes::Career, 1);
  const size_t before = world->adverts.size();
  Tap("Pause");
  EXPECT_THAT(AdvertsSince(before), ElementsAre("ShowMREC", "Interstitial GamePlay_Pause"));
}

TEST_F(Results, FiveStarsFromThePromptReachTheReviewFlowAndFallBackToTheStorePage) {
  using sdk::Outcome;
  struct Case {
    Outcome launch;
    int flowsShown;
    size_t storePages;
  };
  for (const Case& c :
       {Case{Outcome::Success(), 1, 0}, Case{Outcome::Error(1, "launch failed"), 0, 1}}) {
    // The first case leaves "Rate" at 1, and the second can show a prompt only if the new world
    // starts with that key unset.
    world.reset();
    world = std::make_unique<GamePlaySceneWorld>();
    auto& review = sdk::review::Service();
    // The outcome is queued before the stars are submitted, because the flow takes it when it is
    // launched.
    review.Script().Queue("LaunchReviewFlow", c.launch);
    const auto pages = [] {
      return std::ranges::count(engine::Application::openedURLs(), AppRating::StorePageUrl());
    };
    // Compared as a difference, so store pages opened before this case do not count.
    const auto pagesBefore = pages();
    Complete(GameModes::Career, 1, 0, true);
    // Pumps until nothing is delivered, since one callback may queue another.
    while (review.Thread().PumpAll() > 0) {
    } // the review information asked for at the start
    ASSERT_TRUE(PromptShown());
    Tap("StarButton5");
    world->RunSeconds(FakeRating::SubmitDelay);
    EXPECT_EQ(engine::Prefs::GetInt("Rating", 0), 5);
    EXPECT_FALSE(PromptShown());
    while (review.Thread().PumpAll() > 0) {
    }
    world->Frames(2);
    EXPECT_EQ(review.FlowsShown(), c.flowsShown);
    EXPECT_EQ(static_cast<size_t>(pages() - pagesBefore), c.storePages);
  }
}

TEST_F(Results, EveryWayOnLoadsItsSceneWithTimeRunningAgain) {
  struct Case {
    const char* panelButton; // the button that opens the panel first
    int level;
    const char* button;
    const char* scene;
    int selectedAfter;
    bool saved;
  };
  for (const Case& c : {Case{"Pause", 1, "Retry", "GamePlay", 1, false},
                        Case{"Pause", 1, "Menu", "MainMenu", 1, false},
                        Case{nullptr, 2, "Next", "GamePlay", 3, true},
                        Case{nullptr, 5, "Next", "MainMenu", 5, true}, // after the last level
                        Case{nullptr, 2, "Retry", "GamePlay", 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.button << " at level " << c.level);
    GameData::ResetForTests();
    world->Play(GameModes::Career, c.level);
    if (c.panelButton) {
      Tap(c.panelButton);
      EXPECT_TRUE(world->Shown("PausePanel"));
      // Pausing stops time, whereas the complete panel leaves it running, so the check for 1 after
      // the tap matters most in the pause cases.
      EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    } else {
      engine::Prefs::SetInt("Rate", 1);
      world->Screens().LevelCompletePopup(0);
      world->Frame();
    }
    // Clears the prefs but not GameData in memory, so the buttons still work from the right level.
    // If the key exists afterwards, the button itself saved: Next does, Retry and Menu do not.
    engine::Prefs::DeleteAll(); // what the completion stored is not what is looked at here
    Tap(c.button);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Career().SelectedLevel, c.selectedAfter);
    EXPECT_EQ(engine::Prefs::HasKey("GameData_PrefsKey"), c.saved);
  }
}

TEST_F(Results, NextAfterTheLastLevelTellsTheMenuWhichWayThePlayerCame) {
  // The gameplay scene brings no GameManager of its own. This one must also outlive the change to
  // the menu, where its flag is read.
  world->Spawn<GameManager>("GameManager");
  Complete(GameModes::Career, 5);
  Tap("Next");
  ASSERT_TRUE(GameManager::instance);
  EXPECT_TRUE(GameManager::instance->fromGameplayNextLevel);
  EXPECT_THAT(world->adverts, Contains("HideBanner"));
}

TEST_F(Results, AnEarnedDoubleRewardCreditsTheCoinsOnceMore) {
  Complete(GameModes::Career, 1, 500);
  Tap("DoubleReward");
  EXPECT_THAT(world->adverts, Contains("Rewarded GamePlay_DoubleReward"));
  ASSERT_EQ(world->rewards.size(), 1u);
  EXPECT_TRUE(world->Shown("DoubleReward")) << "nothing before the reward";
  // The world keeps the reward callback instead of running it, so calling it here stands for the
  // advert having been watched. The tap alone credits nothing.
  world->rewards[0]();
  EXPECT_FALSE(world->Shown("DoubleReward"));
  EXPECT_EQ(world->Find("CompleteCoins").GetComponent<engine::Text>()->text, "1000");
  EXPECT_EQ(GameData::Instance().Coins, 1000);
  EXPECT_THAT(Stored(), testing::HasSubstr("\"Coins\":1000"));
}

struct CreditCase {
  const char* name;
  int balance, collected;
  int credited, doubled; // the balance after the level, and after the double reward
  // The label shows the level's coins doubled, not the balance: 500 collected gives "1000" even
  // where the balance ends at 2234.
  const char* doubledText;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const CreditCase& c, std::ostream* os) { *os << c.name; }

class Credit : public Results, public ::testing::WithParamInterface<CreditCase> {};

// The level's coins and the double reward add to the stored balance, up to the largest int:
// past it the balance would wrap negative and be saved so.
TEST_P(Credit, AddsToTheStoredBalanceUpToTheLargestInt) {
  const CreditCase& c = GetParam();
  GameData::Instance().Coins = c.balance;
  Complete(GameModes::Career, 1, c.collected);
  EXPECT_EQ(GameData::Instance().Coins, c.credited);
  // The comma ends the number, so 1734 cannot match the start of a longer one such as 17340.
  EXPECT_THAT(Stored(), testing::HasSubstr(fmt::format("\"Coins\":{},", c.credited)));
  Tap("DoubleReward");
  ASSERT_EQ(world->rewards.size(), 1u);
  world->rewards[0]();
  EXPECT_EQ(world->Find("CompleteCoins").GetComponent<engine::Text>()->text, c.doubledText);
  EXPECT_EQ(GameData::Instance().Coins, c.doubled);
  EXPECT_THAT(Stored(), testing::HasSubstr(fmt::format("\"Coins\":{},", c.doubled)));
}

constexpr int kTop = std::numeric_limits<int>::max();

// NearTheTop: the first 500 brings the balance to kTop - 200, and the second would pass the top by
// 300, so it stops at kTop. OfAHugeCollection: 1073741824 doubled is 2147483648, one more than an
// int holds, so both label and balance stop at 2147483647. The case names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Coins, Credit,
                         ::testing::Values(CreditCase{"ToABalance", 1234, 500, 1734, 2234, "1000"},
                                           CreditCase{"NearTheTop", kTop - 700, 500, kTop - 200,
                                                      kTop, "1000"},
                                           CreditCase{"AtTheTop", kTop, 500, kTop, kTop, "1000"},
                                           CreditCase{"OfAHugeCollection", 0, kTop / 2 + 1,
                                                      kTop / 2 + 1, kTop, "2147483647"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, ARewardThatArrivesAfterTheLevelWasLeftCreditsNothingAndBreaksNothing) {
  Complete(GameModes::Career, 1, 500);
  Tap("DoubleReward");
  ASSERT_EQ(world->rewards.size(), 1u);
  Tap("Retry");
  // The screen that asked for the reward went with the old scene, so the late callback must not
  // touch it, nor credit the new level: the 500 from the completion stay as they are.
  world->rewards[0]();
  world->Frame();
  EXPECT_EQ(GameData::Instance().Coins, 500);
  EXPECT_FALSE(world->Screens().isCompleted);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

// The results never depend on the services around them: without a rating prompt, an advert
// facade or analytics the level is still credited and saved.
TEST_F(Results, MissingServicesAreLoggedAndTheLevelIsStillCreditedAndSaved) {
  // Emptied before the level is loaded. `offered` is true below so that the helper does not set
  // "Rate" itself, which would spoil the check that it stays 0.
  LevelServices::Install({});
  Complete(GameModes::Career, 1, 500, true);
  EXPECT_TRUE(world->CompletePanelOpen());
  EXPECT_EQ(GameData::Instance().Coins, 500);
  EXPECT_THAT(Stored(), testing::HasSubstr("\"Coins\":500"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no rating prompt"));
  EXPECT_EQ(engine::Prefs::GetInt("Rate", 0), 0) << "kept for a run that has the prompt";

  Tap("Next");
  // The steps after this need a gameplay screen. The second round shows that Next keeps working
  // without services: level 1 leads to 2, and 2 to 3.
  ASSERT_EQ(ActiveScene(), "GamePlay");
  world->Screens().LevelCompletePopup(0);
  world->Frame();
  Tap("Next");
  EXPECT_EQ(Career().SelectedLevel, 3);
}

TEST_F(Results, WithoutAGameManagerTheLastLevelStillLeadsToTheMenuAndIsSaved) {
  Complete(GameModes::Career, 5, 200);
  // Removes what the completion saved, so the key found at the end was written by Next.
  engine::Prefs::DeleteAll();
  Tap("Next");
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no GameManager"));
  EXPECT_TRUE(engine::Prefs::HasKey("GameData_PrefsKey"));
}

TEST_F(Results, InTheFreeModeSceneNextReturnsToTheYardAndSavesNothingMore) {
  GameData& data = GameData::Instance();
  data.SelectedMode = GameModes::Free;
  // ActiveMode() follows SelectedMode, so the mode is set first. Both are set by hand because this
  // level runs in the "FreeMode" scene, loaded directly below.
  data.ActiveMode()->SelectedLevel = 2;
  engine::SceneManager::LoadScene("FreeMode");
  world->Frame();
  world->Screens().CollectedCoins = 250;
  world->Screens().LevelCompletePopup(0);
  world->Frame();
  EXPECT_EQ(data.Coins, 250);
  EXPECT_TRUE(data.ActiveMode()->Levels[1].IsCompleted);
  EXPECT_FALSE(data.ActiveMode()->Levels[2].IsUnlocked) << "free levels are picked in the yard";
  EXPECT_THAT(world->events.back(), ElementsAre("Progression", "Free", "Level_2", "Complete"));

  engine::Prefs::DeleteAll();
  Tap("Next");
  EXPECT_EQ(ActiveScene(), "FreeModeSelction");
  EXPECT_FALSE(engine::Prefs::HasKey("GameData_PrefsKey"));
}

TEST_F(Results, TheFailPanelStopsTimeUntilRetry) {
  world->Play(GameModes::Career, 1);
  world->Screens().OpenFailPanel();
  world->Frame();
  EXPECT_TRUE(world->Shown("LevelFailPanel"));
  // Unlike the complete panel, this one freezes the scene, so Retry has to start time again as
  // well as bring up a level without the panel.
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  Tap("Retry");
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(world->Shown("LevelFailPanel"));
}

} // namespace

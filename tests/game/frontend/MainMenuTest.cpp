/*
 * Drives the menu scene by taps and frames, then checks what it shows, what it stores and what it
 * asks of the advert facade. Values the menu reads at its start go into the record or the fake
 * adverts before Open loads the scene; Tap, RunDisplay and RunSeconds carry it on from there. A
 * reward waits in FakeAdverts until GrantReward runs it, so a test can close a popup or leave the
 * scene in between. GameData::ResetForTests drops the loaded record but not the settings store, so
 * the next read shows what was saved.
 */
#include "engine/anim/TweenPlayer.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Button.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

#include <limits>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// The real "MainMenu" scene after its first frame.
class MainMenu : public FrontendTest {
protected:
  // The flag has to be set between the load and the first frame, since the handler's start reads
  // it in that frame. The reference belongs to the loaded scene: call Open again after another
  // scene load instead of keeping it.
  MainMenuHandler& Open(bool lockModes = false) {
    SceneHandler::LoadScene(AllScenes::MainMenu);
    MainMenuHandler* menu = engine::FindFirstObjectByType<MainMenuHandler>();
    menu->LockModes = lockModes; // read by the first frame's start
    world.Frame();
    return *menu;
  }
  // A loading display of three seconds, and the frame after it.
  void RunDisplay() { world.RunSeconds(3 + 2 * TestWorld::kFrame); }

  // Looked up anew on each call, so that after GameData::ResetForTests it gives the record read
  // back from the settings store.
  static ModesData& Career() { return *Record().GetMode(GameModes::Career); }

  // One entry per level button, in grid order. The vectors are compared whole, so a grid of
  // another size than expected fails too.
  struct GridState {
    std::vector<bool> interactable, badge, highlight;
  };
  // The index j runs over LevelBtns and is used for the badges and tween players as well, so those
  // two lists must be at least as long.
  static GridState Grid(const MainMenuHandler& menu) {
    GridState state;
    for (size_t j = 0; j < menu.LevelBtns.size(); ++j) {
      state.interactable.push_back(menu.LevelBtns[j]->interactable);
      state.badge.push_back(menu.LevelLockedBtns[j]->activeSelf());
      state.highlight.push_back(menu.tweenPlayers[j]->enabled());
    }
    return state;
  }
};

TEST_F(MainMenu, StartShowsBannerCoinsAndOpensBothModesUnlessLocked) {
  Record().Coins = 1234;
  MainMenuHandler& menu = Open();
  EXPECT_EQ(menu.CoinsText->text, "1234");
  EXPECT_TRUE(adverts->Called("ShowBanner"));
  EXPECT_FALSE(adverts->Called("Interstitial MainMenu_GameToMenu")) << "the first start";
  EXPECT_TRUE(MainMenuHandler::SnowModeOpen());
  EXPECT_TRUE(MainMenuHandler::FreeModeOpen());
  EXPECT_TRUE(Shown("MainPanel"));
}

TEST_F(MainMenu, StartAfterGameplayAsksForTheReturnInterstitialAndLockedModesStayClosed) {
  // An empty scene under this name lets the test pass through gameplay without running any of it.
  world.scenes().AddSceneText("GamePlay", R"({"objects": []})");
  SceneHandler::LoadScene(AllScenes::GamePlay); // the switch the menu comes back from
  world.Frame();
  Open(true);
  EXPECT_TRUE(adverts->Called("Interstitial MainMenu_GameToMenu"));
  EXPECT_FALSE(MainMenuHandler::SnowModeOpen());
  EXPECT_FALSE(MainMenuHandler::FreeModeOpen());
}

// The Career grid follows the stored record: fresh, part-way with a rewarded unlock out of
// order, and all done.
TEST_F(MainMenu, CareerGridFollowsTheStoredRecord) {
  struct Case {
    const char* name;
    std::vector<int> unlocked, completed;
    GridState expected;
  };
  // Levels are given by index from 0, and each expected state lists buttons, then badges, then
  // highlights. A badge is the opposite of its button. In the second case three levels are
  // unlocked, so the highlight is at 3 - 1 = 2; with all five completed there is none.
  const std::vector<Case> cases = {
      {"fresh", {0}, {}, {{1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {1, 0, 0, 0, 0}}},
      // The highlight goes by the count of unlocked levels: position 2, although it is locked.
      {"mid-Career", {0, 1, 3}, {}, {{1, 1, 0, 1, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 0}}},
      {"all done",
       {0, 1, 2, 3, 4},
       {0, 1, 2, 3, 4},
       {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the unlocks of the case before, which would otherwise add up in the record.
    ResetProcessState();
    for (int j : c.unlocked)
      Career().Levels[j].IsUnlocked = true;
    for (int j : c.completed)
      Career().Levels[j].IsCompleted = true;
    MainMenuHandler& menu = Open();
    Tap("CareerButton");
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("CareerLevelSelection"));
    RunDisplay();
    EXPECT_TRUE(Shown("CareerLevelSelection"));
    EXPECT_FALSE(Shown("LoadingPanel"));
    GridState grid = Grid(menu);
    EXPECT_EQ(grid.interactable, c.expected.interactable);
    EXPECT_EQ(grid.badge, c.expected.badge);
    EXPECT_EQ(grid.highlight, c.expected.highlight);
  }
}

TEST_F(MainMenu, LoadingDisplayRunsFromZeroToHundredAndCompletesTheFrameAfter) {
  MainMenuHandler& menu = Open();
  std::vector<std::string> texts;
  int completedAt = -1;
  int frame = 0;
  // The routine takes its first step inside StartRoutine, before any frame: 1/32 is 3.125%, shown
  // as "3%". So texts[i] holds step i + 1, and texts[31] is the full bar.
  menu.StartRoutine(menu.DisplayLoading(0.5f, true, [&] { completedAt = frame; }));
  texts.push_back(menu.LoadingPercent->text);
  // The limit of 100 frames ends the loop if the display never completes; completedAt then stays
  // -1 and the check below fails.
  while (completedAt < 0 && frame < 100) {
    ++frame;
    world.Frame();
    texts.push_back(menu.LoadingPercent->text);
  }
  // 0.5 s is 32 frames of 1/64 s: the 32nd step fills the bar, the completion runs one later.
  EXPECT_EQ(texts.front(), "3%");
  EXPECT_EQ(texts[31], "100%");
  EXPECT_EQ(completedAt, 32);
  EXPECT_FALSE(menu.LoadingPanel->activeSelf());
  EXPECT_EQ(adverts->calls.back(), "HideMREC");
}

TEST_F(MainMenu, DisplayWithoutDurationCompletesAtOnceAndTimeScaleZeroHoldsIt) {
  MainMenuHandler& menu = Open();
  bool done = false;
  // No frame is run before the check: with a duration of 0 the completion has to come within
  // StartRoutine itself.
  menu.StartRoutine(menu.DisplayLoading(0, true, [&] { done = true; }));
  EXPECT_TRUE(done);

  done = false;
  engine::Time::SetTimeScale(0);
  menu.StartRoutine(menu.DisplayLoading(3, true, [&] { done = true; }));
  // Five seconds would outlast the three-second display if it did not go by scaled time.
  world.RunSeconds(5);
  EXPECT_FALSE(done);
  EXPECT_EQ(menu.LoadingPercent->text, "0%");
}

TEST_F(MainMenu, ChosenLevelIsStoredAndLoadsGamePlayBehindTheDisplayOnce) {
  world.scenes().AddSceneText("GamePlay", R"({"objects": []})");
  Career().Levels[1].IsUnlocked = true;
  Open();
  Tap("CareerButton");
  RunDisplay();
  Tap("CareerLevel2");
  // The stored selection counts from 1 while Levels counts from 0: the second button goes with
  // Levels[1] and stores 2. Had SelectLevel(0) below been accepted, it would show as 1.
  EXPECT_EQ(Career().SelectedLevel, 2);
  GameData::ResetForTests(); // the selection was saved at once
  EXPECT_EQ(Career().SelectedLevel, 2);
  EXPECT_TRUE(adverts->Called("Interstitial MainMenu_SelectEpisode"));
  EXPECT_FALSE(Shown("CareerLevelSelection"));
  EXPECT_TRUE(Shown("LoadingPanel"));

  // The loading panel takes every touch; a press that reaches the handler starts nothing more.
  engine::FindFirstObjectByType<MainMenuHandler>()->SelectLevel(0);
  EXPECT_EQ(adverts->Count("Interstitial MainMenu_SelectEpisode"), 1);
  EXPECT_EQ(Career().SelectedLevel, 2);

  // Three seconds are 192 frames. Tap has run two and 2.9 s adds about 186, which stays just short
  // of the end; the 0.3 s after it, about 19 frames, goes past it.
  world.RunSeconds(2.9);
  EXPECT_EQ(ActiveScene(), "MainMenu") << "activation is held until the display completes";
  world.RunSeconds(0.3);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_TRUE(adverts->Called("DestroyBanner"));
}

TEST_F(MainMenu, FreeModeLoadsTheYardAndModeChoiceOpensTheCareerGrid) {
  world.scenes().AddSceneText("FreeModeSelction", R"({"objects": []})");
  MainMenuHandler& menu = Open();
  Tap("ModesButton");
  EXPECT_TRUE(Shown("ModesPanel"));
  // The loading display has to end before the next tap, because its panel takes the touches meant
  // for the mode buttons.
  RunDisplay();
  Tap("ModeCareer");
  EXPECT_TRUE(adverts->Called("Interstitial MainMenu_SelectSeason"));
  RunDisplay();
  EXPECT_TRUE(Shown("CareerLevelSelection"));
  Tap("CareerBack");
  EXPECT_TRUE(Shown("MainPanel"));
  Tap("FreeButton");
  EXPECT_FALSE(menu.ModeLocked->activeSelf());
  RunDisplay();
  EXPECT_EQ(ActiveScene(), "FreeModeSelction");
}

TEST_F(MainMenu, LockPopupNamesTheRemoteLevelCountAndItsRewardOpensTheMode) {
  // Differs from the fake's default of 3, so the 5 in the popup text can have come from nowhere
  // but the facade.
  adverts->careerLevels = 5;
  MainMenuHandler& menu = Open(true);
  Tap("SnowButton");
  EXPECT_TRUE(menu.ModeLocked->activeSelf());
  EXPECT_EQ(menu.ModeLockedText->text,
            "You  need  to  complete  <color=#FFFF00>5</color>  levels  of  <color=#FFFF00>Career  "
            "Mode</color>  to  unlock  this  mode.");
  EXPECT_FALSE(Shown("LoadingPanel")) << "a closed mode loads nothing";
  // Gives the popup's opening tween time to bring the panel to full scale.
  world.RunSeconds(0.6);
  EXPECT_NEAR(menu.ModeLockedPanel->transform().localScale().x, 1, 1e-4);

  Tap("UnlockModeButton");
  EXPECT_TRUE(adverts->Called("Rewarded UnlockMode"));
  Tap("ModeLockedClose");
  world.RunSeconds(0.5);
  EXPECT_FALSE(menu.ModeLocked->activeSelf());
  adverts->GrantReward(); // arrives after the popup was closed
  EXPECT_TRUE(MainMenuHandler::SnowModeOpen());
  // The reward opens the mode its popup was for and leaves the other one locked.
  EXPECT_FALSE(MainMenuHandler::FreeModeOpen());
  EXPECT_EQ(menu.ModeLockedPanel->transform().localScale(), engine::Vector3(0));

  Tap("FreeButton");
  EXPECT_NE(menu.ModeLockedText->text.find("Snow  Mode"), std::string::npos);
}

TEST_F(MainMenu, ReopeningThePopupWhileItClosesKeepsItShown) {
  MainMenuHandler& menu = Open(true);
  Tap("SnowButton");
  world.RunSeconds(0.6);
  Tap("ModeLockedClose");
  // Called directly while the panel is still shrinking. The second that follows is longer than a
  // close takes, so a completion left over from the first close would have hidden the popup by the
  // time of the check.
  menu.SnowLevelSelection_Open(); // again, before the close has ended
  world.RunSeconds(1);
  EXPECT_TRUE(menu.ModeLocked->activeSelf());
  EXPECT_NEAR(menu.ModeLockedPanel->transform().localScale().x, 1, 1e-4);
}

TEST_F(MainMenu, RewardsArrivingAfterTheMenuIsGoneAreStillCredited) {
  world.scenes().AddSceneText("GamePlay", R"({"objects": []})");
  Open(true);
  Tap("MoreCoinsButton");
  Tap("GetMoreCoinsButton");
  engine::SceneManager::LoadScene("GamePlay");
  world.Frame();
  // The menu that asked for the advert is gone by now, so the reward must not depend on the
  // handler or its texts. It has to reach the record, here from 0 to 500 coins.
  adverts->GrantReward();
  GameData::ResetForTests();
  EXPECT_EQ(Record().Coins, 500) << "credited and saved";

  Open(true);
  Tap("SnowButton");
  world.RunSeconds(0.6);
  Tap("UnlockModeButton");
  engine::SceneManager::LoadScene("GamePlay");
  world.Frame();
  adverts->GrantReward();
  EXPECT_TRUE(MainMenuHandler::SnowModeOpen());
}

TEST_F(MainMenu, MoreCoinsRewardAddsFiveHundredAndClosesThePanel) {
  Record().Coins = 20;
  MainMenuHandler& menu = Open();
  Tap("MoreCoinsButton");
  EXPECT_TRUE(Shown("MoreCoinsPanel"));
  Tap("GetMoreCoinsButton");
  EXPECT_EQ(adverts->calls.back(), "Rewarded MainMenu_GetMoreCoins");
  adverts->GrantReward();
  EXPECT_EQ(menu.CoinsText->text, "520");
  EXPECT_FALSE(Shown("MoreCoinsPanel"));
}

struct MenuCreditCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<const char*> taps; // to the rewarded advert
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const MenuCreditCase& c, std::ostream* os) { *os << c.name; }

// MainMenu already derives from testing::Test, so the parameter comes in through the interface
// alone; TestWithParam would bring in a second Test base.
class MenuCredit : public MainMenu, public ::testing::WithParamInterface<MenuCreditCase> {};

// Past the largest int the balance would wrap negative, show so and be saved so.
TEST_P(MenuCredit, StopsAtTheLargestIntOnScreenAndInTheRecord) {
  constexpr int kTop = std::numeric_limits<int>::max();
  // Ten below the top, so a reward of 500 would go 490 past it.
  Record().Coins = kTop - 10;
  MainMenuHandler& menu = Open();
  for (const char* button : GetParam().taps)
    Tap(button);
  adverts->GrantReward();
  EXPECT_EQ(menu.CoinsText->text, "2147483647");
  GameData::ResetForTests();
  EXPECT_EQ(Record().Coins, kTop) << "saved";
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, MenuCredit,
    ::testing::Values(MenuCreditCase{"CoinOffer", {"CoinOffer"}},
                      MenuCreditCase{"MoreCoins", {"MoreCoinsButton", "GetMoreCoinsButton"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, VideoUnlocksOfLevelsAndModeRecordsAreSaved) {
  MainMenuHandler& menu = Open();
  Tap("CareerButton");
  RunDisplay();
  // Lock 4 on screen is Levels[3] in the record.
  Tap("CareerLock4");
  adverts->GrantReward();
  GameData::ResetForTests();
  EXPECT_TRUE(Career().Levels[3].IsUnlocked);
  EXPECT_TRUE(menu.LevelBtns[3]->interactable) << "the grid is rebuilt";

  Tap("CareerBack");
  Tap("ModesButton");
  RunDisplay();
  Tap("ModeFreeVideo");
  adverts->GrantReward();
  GameData::ResetForTests();
  EXPECT_TRUE(Record().m_Modes[2].IsUnlocked);
}

TEST_F(MainMenu, OutOfRangeIndexesAreLoggedAndChangeNothing) {
  MainMenuHandler& menu = Open();
  // Captures from after the menu's start, so the four errors counted below are those of the four
  // calls with bad indexes.
  engine::ScopedLogCapture log;
  menu.WatchVideoLevel(7);
  // GrantReward fails the test when nothing is pending, so the advert is asked for even with an
  // index out of range.
  adverts->GrantReward();
  menu.WatchVideoMode(3);
  adverts->GrantReward();
  menu.SelectMode(9);
  menu.SelectLevel(5);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 4);
  EXPECT_EQ(Record().SelectedMode, GameModes::Career);
  EXPECT_FALSE(Shown("LoadingPanel"));

  // A stored record counting more levels than it holds, and than the grid has buttons.
  Career().MaxLevels = 9;
  // Three bounds now disagree: MaxLevels says 9, the record holds 7 levels and the grid has 5
  // buttons. The smallest must win, and the last button, index 4, must still be opened.
  Career().Levels.resize(7);
  for (LevelsData& level : Career().Levels)
    level.IsUnlocked = true;
  menu.UnlockLevels();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the rest are not shown"));
  EXPECT_TRUE(menu.LevelBtns[4]->interactable);
}

TEST_F(MainMenu, BackFromTheLastLevelOpensTheModeListWhenTheModeIsCompleted) {
  for (bool completed : {true, false}) {
    SCOPED_TRACE(completed);
    // Also clears GameManager::instance, so in the second round the manager of the newly loaded
    // menu takes that place.
    ResetProcessState();
    Career().IsCompleted = completed;
    engine::SceneManager::LoadScene("MainMenu");
    world.Frame(); // the menu's GameManager wakes first; the flag is set as "Next" would
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->fromGameplayNextLevel = true;
    // The second load is the one under test: the manager and its flag outlive it, and the new
    // menu's start reads the flag and clears it, so it counts for one return.
    engine::SceneManager::LoadScene("MainMenu");
    world.Frame();
    EXPECT_EQ(Shown("ModesPanel"), completed);
    EXPECT_EQ(Shown("MainPanel"), !completed);
    EXPECT_FALSE(GameManager::instance->fromGameplayNextLevel);
    EXPECT_TRUE(adverts->Called("HideMREC"));
  }
}

TEST_F(MainMenu, LinksOpenTheirAddresses) {
  Open();
  Tap("RateUsButton");
  Tap("MoreGamesButton");
  const auto& urls = engine::Application::openedURLs();
  ASSERT_GE(urls.size(), 2u);
  // Counted from the end, so addresses opened before these two taps do not matter: the rating link
  // is second to last.
  EXPECT_EQ(urls[urls.size() - 2], "market://details?id=com.brivanta.armyconvoy");
}

} // namespace

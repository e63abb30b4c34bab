/*
 * Plays the start screen and the menu's coin offer through taps, scripted adverts and simulated
 * time. The boot tests place the loader template in a bare scene and follow its loading bar until
 * the menu replaces it. The coin tests move along the carousel's timeline, where the offer on show
 * decides what a reward is worth, and then reread the saved record to see what was credited.
 */
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "game/frontend/FakeCoinsReward.hpp"
#include "game/frontend/GameInitializer.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

namespace {

// A boot scene holding the boot loader of assets/templates/frontend.
class BootLoader : public FrontendTest {
protected:
  // The scene text holds only an event system, which the tap on the start button needs; everything
  // else comes from the template. The frame after instantiating lets the loader start before a
  // test uses it.
  GameInitializer& Boot() {
    world.scenes().AddSceneText("Splash", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
    Load("Splash");
    engine::Ref<engine::GameObject> loader =
        world.engine().assets().LoadTemplate("frontend/BootLoader");
    engine::Instantiate(*loader, {0, 0, 0}, engine::Quat::Identity());
    world.Frame();
    return *engine::FindFirstObjectByType<GameInitializer>();
  }
};

TEST_F(BootLoader, StartButtonLoadsTheMenuBehindAFiveSecondBar) {
  GameInitializer& boot = Boot();
  EXPECT_FALSE(Shown("LoadingPanel"));
  Tap("StartButton");
  EXPECT_TRUE(Shown("LoadingPanel"));
  // Tap has already run two frames, and they count towards the five seconds.
  int frames = 2;
  // The limit of 400 frames, a little over six seconds, ends the loop if the bar never fills.
  while (boot.LoadingImg->fillAmount < 1 && frames < 400) {
    EXPECT_EQ(ActiveScene(), "Splash") << "the menu waits for the bar";
    world.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 5 * 64, 2) << "five seconds of game time";
  world.Frames(2);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_FALSE(adverts->Called("Interstitial MainMenu_GameToMenu"));
}

TEST_F(BootLoader, SecondPressStartsNoSecondLoadAndTimeScaleZeroHoldsTheBar) {
  GameInitializer& boot = Boot();
  engine::Time::SetTimeScale(0);
  world.Frame();
  boot.LoadMainMenu();
  boot.LoadMainMenu();
  // Twice the bar's length, yet it stays empty: the bar runs on game time, which stands still at
  // scale 0.
  world.RunSeconds(10);
  EXPECT_EQ(boot.LoadingImg->fillAmount, 0);
  engine::Time::SetTimeScale(1);
  world.RunSeconds(5.1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(SceneHandler::PrevScene, AllScenes::Splash) << "one load was recorded";
}

// The menu's coin carousel with its four offers (100, 250, 500, 1000), each on show for three
// seconds after a cross-fade of one and a half.
class CoinOffer : public FrontendTest {
protected:
  FakeCoinsReward& Open() {
    Load("MainMenu");
    return *engine::FindFirstObjectByType<FakeCoinsReward>();
  }
  // Takes a point on the game clock, not a length, and runs the time still missing. Points within
  // a test must therefore rise.
  void RunTo(double seconds) { world.RunSeconds(seconds - engine::Time::GameTime()); }
};

TEST_F(CoinOffer, CarouselCrossFadesThroughTheOffersInOrder) {
  FakeCoinsReward& offer = Open();
  EXPECT_EQ(offer.PrevText->text, "100");
  EXPECT_EQ(offer.NextText->text, "250");
  EXPECT_EQ(offer.NextGroup->alpha, 0);
  RunTo(2.9);
  EXPECT_EQ(offer.rewardCoins, 100);
  // The cross-fade lasts from 3 to 4.5 s, so at 3.8 s it is 0.8 / 1.5, about 53 percent, through.
  RunTo(3.8);
  EXPECT_EQ(offer.rewardCoins, 250) << "from the start of the cross-fade";
  EXPECT_GT(offer.NextGroup->alpha, 0.4f);
  EXPECT_LT(offer.NextGroup->alpha, 0.6f);
  RunTo(7.4);
  EXPECT_EQ(offer.NextGroup->alpha, 1);
  // The second cross-fade starts at 3 + 4.5 = 7.5 s. By then the pair has moved on one place, and
  // the former next offer is the previous one.
  RunTo(7.6);
  EXPECT_EQ(offer.rewardCoins, 500);
  EXPECT_EQ(offer.PrevText->text, "250");
  EXPECT_EQ(offer.NextText->text, "500");
  // Each further offer takes 4.5 s, so the fourth cross-fade, from 1000 back to 100, starts at
  // 16.5 s.
  RunTo(3 + 3 * 4.5 + 0.1); // past the last offer, back to the first
  EXPECT_EQ(offer.rewardCoins, 100);
}

TEST_F(CoinOffer, RewardCreditsTheOfferOnShowWhenItArrives) {
  Record().Coins = 5;
  FakeCoinsReward& offer = Open();
  engine::ScopedLogCapture log;
  RunTo(1);
  Tap("CoinOffer");
  EXPECT_EQ(adverts->calls.back(), "Rewarded MainMenu_FakeReward");
  // The tap came while 100 was on show; at 8 s the carousel has reached 500, and 5 + 500 gives the
  // 505 expected below.
  RunTo(8);
  adverts->GrantReward();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "GetReward"));
  EXPECT_EQ(offer.rewardCoins, 500);
  EXPECT_EQ(engine::FindFirstObjectByType<MainMenuHandler>()->CoinsText->text, "505");
  // Drops the record in memory, so the next read shows what was really stored.
  GameData::ResetForTests();
  EXPECT_EQ(Record().Coins, 505) << "saved";
}

TEST_F(CoinOffer, RewardAfterTheMenuIsGoneCreditsTheOfferTapped) {
  world.scenes().AddSceneText("GamePlay", R"({"objects": []})");
  Open();
  Tap("CoinOffer");
  Load("GamePlay");
  // The offer went with its scene, but the pending reward outlives it and must fall back on the
  // 100 on show at the tap.
  adverts->GrantReward();
  GameData::ResetForTests();
  EXPECT_EQ(Record().Coins, 100);
}

TEST_F(CoinOffer, FewerThanTwoOffersStopTheCarouselWithAnError) {
  // Both sides of the carousel share the same group, image and text here, which is enough because
  // no cross-fade is to take place.
  world.scenes().AddSceneText("Offer", R"({"objects": [{"name": "Offer", "components": [
    {"type": "CanvasGroup", "id": 1}, {"type": "RectTransform"}, {"type": "Image", "id": 2},
    {"type": "Text", "id": 3},
    {"type": "FakeCoinsReward", "fields": {"PrevGroup": {"ref": 1}, "NextGroup": {"ref": 1},
      "PrevImg": {"ref": 2}, "NextImg": {"ref": 2}, "PrevText": {"ref": 3}, "NextText": {"ref": 3},
      "Rewards": [{"Sprite": "UI/Coins", "Coins": 70}]}}]}]})");
  world.scenes().SetBuildList({"Offer"});
  engine::ScopedLogCapture log;
  Load("Offer");
  // Longer than the three seconds after which a running carousel would have started its first
  // cross-fade.
  world.RunSeconds(5);
  auto& offer = *engine::FindFirstObjectByType<FakeCoinsReward>();
  EXPECT_EQ(offer.rewardCoins, 70);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "one offer only"));
}

} // namespace

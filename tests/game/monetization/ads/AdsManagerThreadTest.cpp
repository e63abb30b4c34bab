// The advert facade serving from the simulated mediation service, whose events arrive on its own
// thread (at once, or when the test pumps them): pacing in game time, the rewarded fallback
// order, reward actions that run once on the main thread, app-open adverts on returns to the
// foreground with their hold-back, banner routing as mediation loads succeed and fail, and
// secrets that stay out of every log.
#include "engine/core/Objects.hpp"
#include "sdk/applovin/Masked.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

#include <thread>

namespace {

using sdk::Delivery;
using sdk::applovin::CloseMode;
using sdk::applovin::MaxSdkService;

// Each test here runs twice, once for each Delivery. A call to the facade reaches the simulated
// service's call log at once, so shows are counted straight after the request; whatever follows
// from the service's events, such as rewards, closings and reloads, is checked only after Settle.
class AdsManagerThreads : public AdsWorld, public ::testing::WithParamInterface<Delivery> {
protected:
  AdsManagerThreads() : AdsWorld(GetParam()) {}

  // A return to the foreground, reported on a thread of its own as the app-state service does.
  void ReturnToForeground(AppState state = AppState::Foreground) {
    // The join ends the report before the frame runs, so whatever it posted for the main thread is
    // already waiting when that frame comes.
    std::thread([this, state] { ads->OnAppStateChanged(state); }).join();
    world.Frame();
    Deliver();
  }

  // Counts from the calls made so far, so it also works after earlier shows, and checks before
  // Settle because the show must happen within the request. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  void ServeInterstitial() {
    const size_t before = MaxCalls("ShowInterstitial");
    ads->ShowInterstitial("GamePlay_Pause");
    ASSERT_EQ(MaxCalls("ShowInterstitial"), before + 1);
    Settle();
  }
};

INSTANTIATE_TEST_SUITE_P(Delivery, AdsManagerThreads,
                         ::testing::Values(Delivery::Threaded, Delivery::Pumped),
                         [](const auto& info) {
                           // The name becomes the end of the test's own name, so it has to be
                           // unique and made of letters and digits.
                           return info.param == Delivery::Threaded ? "Threaded" : "Pumped";
                         });

TEST_P(AdsManagerThreads, InterstitialsArePacedByTheRemoteDelayInGameTime) {
  StartMediation();
  // No frame passes between this reading and the show, so t is the game time of the show itself
  // and the offsets below are exact ages of the interval.
  const float t = Now();
  ServeInterstitial();

  RunUntil(t + 4);
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(MaxCalls("ShowInterstitial"), 1u) << "refused 4 s after";
  // At time scale 0 these 20 seconds add nothing to the game time: the clock stays near t + 4,
  // inside the default delay of 10, although far more than 10 s of frames have gone by.
  engine::Time::SetTimeScale(0);
  world.RunSeconds(20);
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(MaxCalls("ShowInterstitial"), 1u) << "a pause does not shorten the interval";
  // The scale must be back before RunUntil, which loops until the game time arrives and would
  // never end while it stands still.
  engine::Time::SetTimeScale(1);

  // The delay has to be exceeded, not just reached: at t + 10 the age equals the delay of 10 and
  // the request is still refused.
  RunUntil(t + 10);
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(MaxCalls("ShowInterstitial"), 1u) << "refused at the end of the interval itself";

  RunUntil(t + 11);
  ads->ShowInterstitial("GamePlay_LevelComplete");
  EXPECT_EQ(MaxCalls("ShowInterstitial"), 2u) << "shown 11 s after";
  EXPECT_EQ(admob->Count("ShowInterstitial"), 0u);
  // Five requests were made, three of them refused. The count of 2 shows that pacing is checked
  // before the network is asked whether it is ready.
  EXPECT_EQ(MaxCalls("IsInterstitialReady"), 2u) << "a refused request asks no network";
  ExpectNoFailures();
}

// The interval is the remote settings' delay at the moment of the show, whatever it is.
TEST_P(AdsManagerThreads, TheIntervalFollowsTheRemoteDelay) {
  // The two delays lie on either side of the default 10, so a fixed interval would fail one of
  // them. With 3 the requests come at t + 2 and t + 4, and 10 would refuse the second; with 15
  // they come at t + 14 and t + 16, and 10 would allow the first.
  for (const int delay : {3, 15}) {
    SCOPED_TRACE(delay);
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    AdsRemoteSettings remote;
    remote.NextInterstitialDelay = delay;
    AdsManager::SetRemoteSettings(remote);
    StartMediation();
    const float t = Now();
    ServeInterstitial();
    const size_t shown = MaxCalls("ShowInterstitial");

    RunUntil(t + delay - 1);
    ads->ShowInterstitial("GamePlay_Pause");
    EXPECT_EQ(MaxCalls("ShowInterstitial"), shown) << "inside the interval";
    RunUntil(t + delay + 1);
    ads->ShowInterstitial("GamePlay_Pause");
    EXPECT_EQ(MaxCalls("ShowInterstitial"), shown + 1) << "after it";
  }
}

// An earned reward on its way to the main thread is paid, and its placement reported, even when
// an interstitial request in the same frame came first: only an interstitial handed to a network
// takes the reward slot and the placement.
TEST_P(AdsManagerThreads, AnInterstitialRequestThatShowsNothingKeepsAPendingReward) {
  struct Case {
    const char* name;
    bool paced;
  };
  for (const Case c : {Case{"paced out", true}, Case{"nothing ready", false}}) {
    SCOPED_TRACE(c.name);
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    StartMediation();
    world.RunSeconds(5);
    Settle();
    int rewards = 0;
    ads->ShowRewarded([&] { ++rewards; }, "GamePlay_DoubleReward");
    ASSERT_EQ(MaxCalls("ShowRewardedAd"), 1u);
    Deliver(); // shown, rewarded and closed: the reward is posted
    // In the paced case the rewarded show has itself started an interval, which refuses the
    // interstitial. The other case lifts that interval and empties the unit instead; the outcome
    // is set before the expiry so that no new load can fill it again.
    if (!c.paced) {
      ads->ResetInterstitialTime();
      Max().SetLoadOutcome(kInterUnit, sdk::Outcome::Never());
      Max().Expire(kInterUnit);
    }
    // No frame has run since Deliver, so the reward is still waiting for the main thread when this
    // request arrives. The frames inside Settle then run it.
    ads->ShowInterstitial("GamePlay_Pause");
    EXPECT_EQ(MaxCalls("ShowInterstitial"), 0u);
    Settle();
    EXPECT_EQ(rewards, 1);
    // One event with the rewarded placement shows that the refused request did not put
    // GamePlay_Pause in its place.
    EXPECT_EQ(Events("Placements"),
              std::vector<std::string>{R"({"Rewarded":"GamePlay_DoubleReward"})"});
    ExpectNoFailures();
  }
}

TEST_P(AdsManagerThreads, ARewardedRequestShowsTheFirstReadyOfThreeInTurn) {
  struct Case {
    const char* name;
    bool maxRewarded;
    bool maxInterstitial;
    bool secondRewarded;
    std::string shown; // "max:<call>", "second:<call>" or nothing
  };
  const Case cases[] = {
      {"all ready", true, true, true, "max:ShowRewardedAd"},
      {"mediation interstitial", false, true, true, "max:ShowInterstitial"},
      {"second network's rewarded", false, false, true, "second:ShowRewardedAd"},
      {"none", false, false, false, ""},
  };
  StartMediation();
  admob->interstitialReady = true; // never a stand-in for a rewarded advert
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fill = [](bool ready) {
      return ready ? sdk::Outcome::Success() : MaxSdkService::NoFill();
    };
    Max().SetLoadOutcome(kRewardedUnit, fill(c.maxRewarded));
    Max().SetLoadOutcome(kInterUnit, fill(c.maxInterstitial));
    world.RunSeconds(11); // retries of the previous case end, and so does its interval
    Settle();
    // Expiry drops the adverts left over from the previous case, and the two asks with true start
    // loads that end as this case's outcomes say. After Settle each unit is ready or empty as the
    // table has it.
    Max().Expire(kRewardedUnit);
    Max().Expire(kInterUnit);
    applovin->HasRewarded(true);
    applovin->HasInterstitial(true);
    Settle();
    admob->rewardedReady = c.secondRewarded;
    // Cleared only after the preparation, which makes calls of its own, so the counts below belong
    // to the one request under test.
    admob->calls.clear();
    Max().Calls().Clear();

    int rewards = 0;
    ads->ShowRewarded([&] { ++rewards; }, "MainMenu_GetMoreCoins");
    EXPECT_EQ(MaxCalls("ShowRewardedAd"), c.shown == "max:ShowRewardedAd" ? 1u : 0u);
    EXPECT_EQ(MaxCalls("ShowInterstitial"), c.shown == "max:ShowInterstitial" ? 1u : 0u);
    EXPECT_EQ(admob->Count("ShowRewardedAd"), c.shown == "second:ShowRewardedAd" ? 1u : 0u);
    EXPECT_EQ(admob->Count("ShowInterstitial"), 0u);
    // A show by either network starts the interval, the second network's rewarded advert included.
    // Only the case with no show leaves the facade ready, since the 11 s run above has ended any
    // earlier interval.
    EXPECT_EQ(ads->ReadyForNextInterstitial(), c.shown.empty()) << "a show starts an interval";
    Settle();
    EXPECT_EQ(rewards, c.shown.starts_with("max:") ? 1 : 0) << "the mediation advert paid";
    // The fake network only notes that it was asked to show and never reports a reward, so the
    // test pays it by hand; until then the count stays 0.
    if (c.shown.starts_with("second:")) {
      ads->InvokeReward(); // the second network's reward
      EXPECT_EQ(rewards, 1);
    }
  }
  // Depends on "none" being the last case: nothing was shown, so its action still waits in the
  // reward slot. A case added after it could change what is read here.
  EXPECT_EQ(ads->InterstitialType(), AdFormat::RewardedInt) << "the unserved action is pending";
  ExpectNoFailures();
}

TEST_P(AdsManagerThreads, TheRewardOfAMediationRewardedAdvertRunsOnceOnTheMainThread) {
  StartMediation();
  world.RunSeconds(5);
  Settle();
  RewardProbe reward;
  ads->ShowRewarded(reward.Action(), "GamePlay_DoubleReward");
  ASSERT_EQ(MaxCalls("ShowRewardedAd"), 1u);
  Settle();
  // Four more frames give a second run of the action the chance to show up before the count is
  // checked.
  world.Frames(4);
  EXPECT_EQ(reward.runs, 1);
  EXPECT_EQ(reward.thread, std::this_thread::get_id());
  EXPECT_EQ(Events("Placements"),
            std::vector<std::string>{R"({"Rewarded":"GamePlay_DoubleReward"})"});
  ExpectNoFailures();
}

TEST_P(AdsManagerThreads, AMediationInterstitialStandingInForARewardedAdvertPaysWhenItCloses) {
  // Set before the start, so the very first rewarded load comes back empty and the request has to
  // fall through to the interstitial.
  Max().SetLoadOutcome(kRewardedUnit, MaxSdkService::NoFill());
  // In this mode the advert stays up until CloseShownAd, which lets the test look at the state
  // between showing and closing.
  Max().SetCloseMode(kInterUnit, CloseMode::OnClose);
  StartMediation();
  int rewards = 0;
  ads->ShowRewarded([&] { ++rewards; }, "LevelSelection_UnlockLevel");
  ASSERT_EQ(MaxCalls("ShowInterstitial"), 1u);
  Settle();
  EXPECT_EQ(rewards, 0) << "still on screen";
  EXPECT_EQ(ads->InterstitialType(), AdFormat::RewardedInt);

  Max().CloseShownAd();
  Settle();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial);
  EXPECT_EQ(Events("Placements"),
            std::vector<std::string>{R"({"RewardedInt":"LevelSelection_UnlockLevel"})"});
  // One load came from the start and one from the closing.
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 2u) << "the next load starts when it closes";
  ExpectNoFailures();
}

TEST_P(AdsManagerThreads, ARewardWhoseRequesterWasDestroyedDoesNothing) {
  struct Shop : engine::Behaviour {};
  StartMediation();
  world.RunSeconds(5);
  Settle();
  auto& shop = world.Spawn<Shop>("Shop");
  int rewards = 0;
  ads->ShowRewarded(AdsManager::RewardFor(shop, [&](Shop&) { ++rewards; }),
                    "MainMenu_GetMoreCoins");
  ASSERT_EQ(MaxCalls("ShowRewardedAd"), 1u);
  // Taken away at once, with no frame in between, so the reward cannot have run yet. RewardFor
  // ties the action to the shop: when its turn comes it leaves the slot but does not call the
  // lambda.
  engine::DestroyImmediate(shop.gameObject()); // before the reward reaches the main thread

  Settle();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial) << "the action was used up";
  ExpectNoFailures();
}

// The hold-back is 5 s and restarts with each advert and each visit to the privacy page. The
// interstitial at t refuses t + 3 and allows t + 6; that app-open show refuses t + 10, 4 s later;
// the visit at t + 12 refuses t + 16 and allows t + 18.
TEST_P(AdsManagerThreads, AReturnToTheForegroundShowsAnAppOpenAdvertOnlyAfterTheHoldBack) {
  StartMediation();
  ads->ShowBanner();
  Settle();
  const float t = Now();
  ServeInterstitial();

  RunUntil(t + 3);
  ReturnToForeground();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u) << "3 s after an interstitial";

  RunUntil(t + 6);
  ReturnToForeground(AppState::Background);
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u) << "going to the background shows nothing";
  ReturnToForeground();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "6 s after";
  EXPECT_EQ(MaxCalls("HideBanner"), 1u) << "the banner goes for the advert";
  // The return of the banner follows from the advert's closing event, so it needs the service's
  // answers and further frames.
  Settle();
  EXPECT_TRUE(ads->BannerStatus) << "and comes back when it closed";
  EXPECT_TRUE(Max().AdView(kBannerUnit)->visible);

  RunUntil(t + 10);
  ReturnToForeground();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "each show holds the next back 5 s";

  RunUntil(t + 12);
  ads->VisitPrivacyPolicy();
  RunUntil(t + 16);
  ReturnToForeground();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "back from the privacy page";
  RunUntil(t + 18);
  ReturnToForeground();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 2u);
  ExpectNoFailures();
}

TEST_P(AdsManagerThreads, AnAppForChildrenNeverShowsAppOpenAdverts) {
  ads->IsForFamily = true;
  StartMediation();
  // Six seconds outlast the 5 s hold-back, so only the family flag can account for the missing
  // advert.
  RunUntil(Now() + 6);
  ReturnToForeground();
  // Even a wish to show on load has no effect, because no app-open advert is ever requested.
  applovin->ShowAppOpenOnLoad = true;
  Settle();
  EXPECT_EQ(Max().IsAgeRestrictedUser(), true);
  EXPECT_EQ(MaxCalls("LoadAppOpenAd"), 0u);
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u);
}

TEST_P(AdsManagerThreads, TheBannerMovesBetweenTheNetworksAsMediationLoadsSucceedAndFail) {
  // Mediation has to count as due to start on this device; the second network then carries the
  // banner only until the first mediation load succeeds.
  engine::Device::OverrideSystemMemorySize(4096);
  ASSERT_TRUE(ads->MaxShouldInitialize());
  ads->ShowBanner();
  EXPECT_EQ(admob->Last({"ShowBanner", "HideBanner"}), "ShowBanner") << "before the start";

  StartMediation();
  EXPECT_EQ(admob->Last({"ShowBanner", "HideBanner"}), "HideBanner") << "a mediation load";
  EXPECT_TRUE(Max().AdView(kBannerUnit)->visible);

  // The outcome goes in before the refresh, which is the load that has to fail.
  Max().SetLoadOutcome(kBannerUnit, MaxSdkService::NoFill());
  Max().Refresh(kBannerUnit);
  Settle();
  EXPECT_FALSE(Max().AdView(kBannerUnit)->visible) << "a failed refresh";
  EXPECT_EQ(admob->Last({"ShowBanner", "HideBanner"}), "ShowBanner");

  // Hiding withdraws the wish for a banner, so the successful load that follows must leave both
  // networks hidden.
  ads->HideBanner();
  Max().SetLoadOutcome(kBannerUnit, sdk::Outcome::Success());
  Max().Refresh(kBannerUnit);
  Settle();
  EXPECT_FALSE(Max().AdView(kBannerUnit)->visible) << "a late load of an unwanted banner";
  EXPECT_EQ(admob->Last({"ShowBanner", "HideBanner"}), "HideBanner");

  ads->ShowBanner();
  // Checked without Settle: the unit was filled by the last refresh, so showing it must not wait
  // for another load event.
  EXPECT_TRUE(Max().AdView(kBannerUnit)->visible) << "a loaded mediation banner shows at once";
  ExpectNoFailures();
}

TEST_P(AdsManagerThreads, TheKeyAndTheUnitsNeverReachALog) {
  ads->TestAds = true;
  engine::Device::OverrideSystemMemorySize(4096);
  ads->MaxShouldInitialize();
  StartMediation();
  ads->ShowBanner();
  ServeInterstitial();
  world.RunSeconds(11);
  Settle();
  ads->ShowRewarded([] {}, "TestAds_Count");
  Settle();
  // A failed load and the seconds after it are part of the run, so that messages about failures
  // are searched too.
  Max().SetLoadOutcome(kInterUnit, MaxSdkService::NoFill());
  Max().Expire(kInterUnit);
  applovin->HasInterstitial(true);
  world.RunSeconds(3);
  Settle();

  // Without this and the next check the search could pass simply because nothing was logged.
  ASSERT_TRUE(Max().VerboseLogging());
  EXPECT_TRUE(log->Contains("AppLovin MAX:")) << "the service did log";
  std::vector<std::string> lines;
  for (const auto& line : log->Lines())
    lines.push_back(line.message);
  // The arguments handed to the Java bridge and to the mediation service are searched along with
  // the log lines, since a secret could leave through them as well.
  for (const auto& call : sdk::android::Bridge().Calls().All())
    lines.push_back(call.args.dump());
  for (const auto& call : Max().Calls().All())
    lines.push_back(call.args.dump());
  for (const std::string& secret : {kSdkKey, kBannerUnit, kInterUnit, kRewardedUnit, kAppOpenUnit})
    for (const auto& line : lines)
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  // The key's call is still recorded, with its masked form, so the search did not pass merely
  // because the call was missing.
  EXPECT_EQ(Max().Calls().Last("SetSdkKey")->args["sdkKey"], sdk::applovin::Masked(kSdkKey));
}

} // namespace

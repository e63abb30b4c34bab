/*
 * Takes interstitial, rewarded and app-open adverts through load, show and close, and checks the
 * events heard and whether an advert is ready afterwards. Scripted outcomes, expiry, close modes
 * and the reward countdown steer each step. Long delays are never waited for: under pumped
 * delivery Pump hands over what is due and PumpAll also what is still delayed. The listener
 * collects events until it is cleared, so the table-driven tests clear it between steps.
 */
#include "sdk/applovin/MaxSdk.hpp"

#include "MaxSdkTestSupport.hpp"

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace sdk::applovin;
using namespace sdk::applovin::test;
using sdk::Delivery;
using sdk::Outcome;

// Turns "Rewarded" and {"Loaded"} into {"Rewarded.Loaded"}, so one table can serve several
// formats.
Names Prefixed(const std::string& format, const Names& events) {
  Names names;
  for (const auto& event : events)
    names.push_back(format + "." + event);
  return names;
}

TEST_P(MaxSdkDeliveryThreads, FullScreenAdvertLoadsShowsAndHidesOnTheServiceThread) {
  Start();
  const std::pair<Fullscreen, Names> cases[] = {
      {Interstitial, {"Displayed", "Paid", "Hidden"}},
      {Rewarded, {"Displayed", "Paid", "Reward", "Hidden"}},
      {AppOpen, {"Displayed", "Paid", "Hidden"}},
  };
  for (const auto& [ad, shown] : cases) {
    SCOPED_TRACE(ad.format);
    heard.Clear();
    LoadAd(ad);
    ExpectHeldUntilPumped();
    // Only pumped delivery gives a fixed moment before the load lands; with a running thread it
    // may already have arrived.
    if (Pumped()) {
      EXPECT_FALSE(Ready(ad));
    }
    Deliver();
    EXPECT_EQ(heard.EventNames(), Prefixed(ad.format, {"Loaded"}));
    EXPECT_TRUE(Ready(ad));

    heard.Clear();
    ShowAd(ad);
    // Checked before the delivery: the advert is used up by the show call itself, not by its
    // events.
    EXPECT_FALSE(Ready(ad)) << "a shown advert is used up";
    ExpectHeldUntilPumped();
    Deliver();
    EXPECT_EQ(heard.EventNames(), Prefixed(ad.format, shown));
    EXPECT_EQ(heard.Last(std::string(ad.format) + ".Hidden")->unit, ad.unit);
    EXPECT_FALSE(max.Shown().has_value());
    ExpectAllOnTheServiceThread();
  }
}

TEST_F(MaxSdkScriptThreads, EachUnitLoadsAsScriptedForIt) {
  Start();
  max.SetLoadOutcome(InterUnit, MaxSdkService::NoFill());
  max.SetLoadOutcome(RewardedUnit, Outcome::Error(ErrorCode::NetworkError, "offline"));
  max.QueueLoadOutcome(AppOpenUnit, MaxSdkService::NoFill()); // its next load only

  struct Case {
    const Fullscreen& ad;
    std::optional<int> failure;
  };
  // The order matters: the interstitial fails twice because its outcome was set for good, while
  // the app-open advert fails once on its queued outcome and then loads.
  const Case cases[] = {
      {Interstitial, ErrorCode::NoFill},
      {Interstitial, ErrorCode::NoFill},
      {Rewarded, ErrorCode::NetworkError},
      {AppOpen, ErrorCode::NoFill},
      {AppOpen, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad.format);
    heard.Clear();
    LoadAndDeliver(c.ad);
    const auto all = heard.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].unit, c.ad.unit);
    EXPECT_EQ(all[0].event, std::string(c.ad.format) + (c.failure ? ".LoadFailed" : ".Loaded"));
    // A load that succeeds carries error code 0.
    EXPECT_EQ(all[0].error.code, c.failure.value_or(0));
    EXPECT_EQ(Ready(c.ad), !c.failure);
  }
}

TEST_F(MaxSdkScriptThreads, DelayedLoadArrivesOnlyOnceItsTimeHasPassed) {
  Start();
  max.Thread().SetDelivery(Delivery::Pumped);
  max.QueueLoadOutcome(InterUnit, Outcome::Delay(3600, Outcome::Success()));
  max.LoadInterstitial(InterUnit);

  // Pump returns how many events it delivered: none while the load is 3600 away, then one from
  // PumpAll.
  EXPECT_EQ(max.Thread().Pump(), 0u);
  EXPECT_FALSE(max.IsInterstitialReady(InterUnit));
  EXPECT_EQ(max.Thread().PumpAll(), 1u) << "the test stands in for the hour";
  EXPECT_TRUE(max.IsInterstitialReady(InterUnit));
  ExpectAllOnTheServiceThread();
}

TEST_F(MaxSdkScriptThreads, ExpiredAdvertIsNotReadyAndItsShowFails) {
  Start();
  LoadAndDeliver(Interstitial);
  max.Expire(InterUnit);
  EXPECT_FALSE(max.IsInterstitialReady(InterUnit));
  // Showing an expired advert is answered with a failure event, not with silence.
  max.ShowInterstitial(InterUnit);
  Deliver();
  EXPECT_EQ(heard.EventNames(), (Names{"Interstitial.Loaded", "Interstitial.DisplayFailed"}));
  EXPECT_EQ(heard.Last("Interstitial.DisplayFailed")->error.code, ErrorCode::AdNotReady);

  // Expiry after every load, in real time: pumping all stands in for it.
  max.SetExpiry(RewardedUnit, 3600);
  max.Thread().SetDelivery(Delivery::Pumped);
  max.LoadRewardedAd(RewardedUnit);
  // Pump delivers the load and leaves the expiry waiting. PumpAll here would run both, and the
  // ready state in between could not be seen.
  max.Thread().Pump();
  EXPECT_TRUE(max.IsRewardedAdReady(RewardedUnit));
  max.Thread().PumpAll();
  EXPECT_FALSE(max.IsRewardedAdReady(RewardedUnit));
}

TEST_F(MaxSdkScriptThreads, ShowEndsAsScriptedForTheUnit) {
  Start();
  struct Case {
    const Fullscreen& ad;
    // Kept as a function so that the outcome is scripted only when its own case runs, after the
    // load.
    std::function<void()> script;
    Names events;
    // 0 means that no display failure is expected, and the error check is skipped.
    int failure = 0;
  };
  // Three ways for a show to end: it fails to display, it closes without a reward, or it never
  // answers and so gives no events at all.
  const Case cases[] = {
      {Interstitial,
       [&] { max.QueueShowOutcome(InterUnit, Outcome::Error(-4205, "display failed")); },
       {"DisplayFailed"},
       -4205},
      {Rewarded,
       [&] { max.SetGrantsReward(RewardedUnit, false); },
       {"Displayed", "Paid", "Hidden"}},
      {AppOpen, [&] { max.QueueShowOutcome(AppOpenUnit, Outcome::Never()); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad.format);
    LoadAndDeliver(c.ad);
    heard.Clear();
    c.script();
    ShowAd(c.ad);
    Deliver();
    EXPECT_EQ(heard.EventNames(), Prefixed(c.ad.format, c.events));
    if (c.failure) {
      EXPECT_EQ(heard.Last(std::string(c.ad.format) + ".DisplayFailed")->error.code, c.failure);
    }
    EXPECT_FALSE(Ready(c.ad)) << "used up however the show ended";
  }
}

TEST_F(MaxSdkScriptThreads, PanelShowsTheAdvertUntilItIsClosed) {
  Start();
  // The advert now stays up after Displayed and Paid until CloseShownAd; without this setting the
  // shows above reach Hidden by themselves.
  max.SetCloseMode(CloseMode::OnClose);
  LoadAndDeliver(Interstitial);
  LoadAndDeliver(AppOpen);
  max.ShowInterstitial(InterUnit, "GamePlay_Pause");
  Deliver();

  const auto shown = max.Shown();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, AdFormat::Interstitial);
  EXPECT_EQ(shown->adUnitId, InterUnit);
  EXPECT_EQ(shown->placement, "GamePlay_Pause");
  EXPECT_FALSE(shown->rewardCountdownRunning);
  // Nothing has closed the advert yet, so there must be no Hidden event to find.
  EXPECT_FALSE(heard.Last("Interstitial.Hidden"));

  max.ShowAppOpenAd(AppOpenUnit); // one full-screen advert at a time
  Deliver();
  EXPECT_EQ(heard.Last("AppOpen.DisplayFailed")->error.code, ErrorCode::AdAlreadyShowing);
  EXPECT_TRUE(max.IsAppOpenAdReady(AppOpenUnit)) << "a refused show uses nothing up";

  max.CloseShownAd();
  Deliver();
  // The placement given to the show call is still attached to the event that ends it.
  EXPECT_EQ(heard.Last("Interstitial.Hidden")->info.placement, "GamePlay_Pause");
  EXPECT_FALSE(max.Shown());
}

TEST_F(MaxSdkScriptThreads, AdvertThatNeverClosesStaysOnScreenUntilAManualHide) {
  Start();
  // Set for this unit alone, and stronger than the close call below, which leaves the advert on
  // screen.
  max.SetCloseMode(InterUnit, CloseMode::Never);
  LoadAndDeliver(Interstitial);
  max.ShowInterstitial(InterUnit);
  Deliver();
  max.CloseShownAd();
  Deliver();
  EXPECT_EQ(heard.EventNames(),
            (Names{"Interstitial.Loaded", "Interstitial.Displayed", "Interstitial.Paid"}));
  EXPECT_TRUE(max.Shown());

  // Raising the event by hand also clears the shown advert, as the last check proves.
  max.RaiseHidden(AdFormat::Interstitial, InterUnit);
  Deliver();
  EXPECT_EQ(heard.EventNames().back(), "Interstitial.Hidden");
  EXPECT_FALSE(max.Shown());
}

TEST_F(MaxSdkScriptThreads, RewardedCountdownPaysOnlyWhenItRunsOutBeforeTheClose) {
  Start();
  max.SetCloseMode(CloseMode::OnClose);
  // Far longer than the test runs, so the countdown ends only when PumpAll is called.
  max.SetRewardCountdown(3600);
  max.Thread().SetDelivery(Delivery::Pumped);
  // ASSERT_TRUE returns from the function it stands in, so it needs a lambda without a result, and
  // it guards the dereference after it.
  auto show = [&] {
    LoadAndDeliver(Rewarded);
    max.ShowRewardedAd(RewardedUnit);
    Deliver();
    ASSERT_TRUE(max.Shown());
    EXPECT_TRUE(max.Shown()->rewardCountdownRunning);
  };

  show();
  max.CloseShownAd(); // before the countdown ends: no reward
  Deliver();
  EXPECT_EQ(heard.EventNames(), Prefixed("Rewarded", {"Loaded", "Displayed", "Paid", "Hidden"}));

  heard.Clear();
  show();
  max.Thread().PumpAll(); // both countdowns end; the closed advert's pays nothing
  EXPECT_FALSE(max.Shown()->rewardCountdownRunning);
  max.CloseShownAd();
  Deliver();
  // One Reward only, although two countdowns ran out: it belongs to the advert that was on screen.
  EXPECT_EQ(heard.EventNames(),
            Prefixed("Rewarded", {"Loaded", "Displayed", "Paid", "Reward", "Hidden"}));
}

} // namespace

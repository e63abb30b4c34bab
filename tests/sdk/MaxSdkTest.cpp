/*
 * Drives the mediation service from its start through loads, shows, revenue and closing, and
 * checks which events come, in what order and on which thread. The fixture subscribes a Listener
 * to the service's events; a test scripts outcomes, makes calls, lets the answers arrive with
 * Deliver or a pump, then reads the Listener's list. Reading earlier is only meaningful with
 * pumped delivery, because threaded answers may come at any moment. The full-screen formats share
 * their steps through the Fullscreen table entries. The last test searches the call record and the
 * log for the key and unit ids.
 */
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/applovin/Masked.hpp"

#include "engine/core/Log.hpp"

#include "SdkTestSupport.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sdk::applovin;
using sdk::Delivery;
using sdk::Outcome;
using Names = std::vector<std::string>;

// The secrets test searches the record and the log for these exact strings, so each must be text
// that nothing else there would contain.
const std::string Key = "max-key-4f2a9c0e1b7d";
const std::string InterUnit = "inter-unit-77aa";
const std::string RewardedUnit = "rewarded-unit-88bb";
const std::string AppOpenUnit = "appopen-unit-99cc";
const std::string BannerUnit = "banner-unit-11dd";

// One event as a handler heard it.
struct Heard {
  std::string event; // "<format>.<event>", e.g. "Rewarded.Reward"
  std::string unit;
  AdInfo info;
  ErrorInfo error;
  bool started = false; // the SDK-initialised event
  std::thread::id thread;
};

// Subscribes to every event of the service and keeps what arrives, in order.
class Listener {
public:
  // The handlers capture this, so the Listener must stay alive while they are subscribed. Calling
  // it twice on the same subscriptions would note each event twice.
  void Listen(MaxEvents& events) {
    events.OnSdkInitialized.Subscribe([this](const SdkConfiguration& configuration) {
      Heard heard;
      heard.event = "Sdk.Initialized";
      heard.started = configuration.isSuccessfullyInitialized;
      Note(std::move(heard));
    });
    ListenView(events.Banner, "Banner");
    ListenView(events.MRec, "MRec");
    ListenFullscreen(events.Interstitial, "Interstitial");
    ListenFullscreen(events.Rewarded, "Rewarded");
    ListenFullscreen(events.AppOpen, "AppOpen");
  }

  // Returns a copy made under the lock, so a caller can walk it while handlers on another thread
  // go on adding events.
  std::vector<Heard> All() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  Names EventNames() const {
    Names names;
    for (const auto& heard : All())
      names.push_back(heard.event);
    return names;
  }
  // Searches from the newest event back. It returns an empty optional when the event was not
  // heard, so a caller that uses -> at once relies on the event having come.
  std::optional<Heard> Last(const std::string& event) const {
    const auto all = All();
    for (auto heard = all.rbegin(); heard != all.rend(); ++heard)
      if (heard->event == event) return *heard;
    return std::nullopt;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    heard_.clear();
  }

private:
  void Note(std::string event, std::string unit, AdInfo info = {}, ErrorInfo error = {}) {
    // The empty thread id only fills the slot; the overload below sets the real one.
    Note(Heard{std::move(event), std::move(unit), std::move(info), std::move(error), false, {}});
  }
  void Note(Heard heard) {
    // Taken here because Note runs on the thread that called the handler, which is the thread the
    // tests check.
    heard.thread = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    heard_.push_back(std::move(heard));
  }
  auto Info(std::string event) {
    // The name is captured by copy because the handler outlives this function.
    return [this, event](const std::string& unit, const AdInfo& info) { Note(event, unit, info); };
  }
  auto Error(std::string event) {
    return [this, event](const std::string& unit, const ErrorInfo& error) {
      Note(event, unit, {}, error);
    };
  }
  void ListenView(AdViewEvents& events, const std::string& format) {
    events.OnAdLoaded.Subscribe(Info(format + ".Loaded"));
    events.OnAdLoadFailed.Subscribe(Error(format + ".LoadFailed"));
    events.OnAdRevenuePaid.Subscribe(Info(format + ".Paid"));
  }
  void ListenFullscreen(FullscreenEvents& events, const std::string& format) {
    events.OnAdLoaded.Subscribe(Info(format + ".Loaded"));
    events.OnAdLoadFailed.Subscribe(Error(format + ".LoadFailed"));
    events.OnAdDisplayed.Subscribe(Info(format + ".Displayed"));
    // This event carries both an error and advert info, so neither Info nor Error fits its
    // signature.
    events.OnAdDisplayFailed.Subscribe([this, event = format + ".DisplayFailed"](
                                           const std::string& unit, const ErrorInfo& error,
                                           const AdInfo& info) { Note(event, unit, info, error); });
    events.OnAdHidden.Subscribe(Info(format + ".Hidden"));
    events.OnAdRevenuePaid.Subscribe(Info(format + ".Paid"));
    // The Reward value is dropped; the tests look only at the event, its unit and its advert info.
    events.OnAdReceivedReward.Subscribe(
        [this, event = format + ".Reward"](const std::string& unit, const Reward&,
                                           const AdInfo& info) { Note(event, unit, info); });
  }

  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

// The advert calls of one full-screen format.
struct Fullscreen {
  const char* format;
  // Refers to one of the constants above, so copying an entry in a loop or a table copies no id.
  const std::string& unit;
  // Pointers to members let one loop run every format: (max.*ad.load)(ad.unit) calls
  // LoadInterstitial for one entry and LoadRewardedAd for another.
  void (MaxSdkService::*load)(const std::string&);
  bool (MaxSdkService::*ready)(const std::string&);
  void (MaxSdkService::*show)(const std::string&, const std::optional<std::string>&,
                              const std::optional<std::string>&);
};

const Fullscreen Interstitial{"Interstitial", InterUnit, &MaxSdkService::LoadInterstitial,
                              &MaxSdkService::IsInterstitialReady,
                              &MaxSdkService::ShowInterstitial};
const Fullscreen Rewarded{"Rewarded", RewardedUnit, &MaxSdkService::LoadRewardedAd,
                          &MaxSdkService::IsRewardedAdReady, &MaxSdkService::ShowRewardedAd};
const Fullscreen AppOpen{"AppOpen", AppOpenUnit, &MaxSdkService::LoadAppOpenAd,
                         &MaxSdkService::IsAppOpenAdReady, &MaxSdkService::ShowAppOpenAd};

// A fresh mediation service whose every event is heard.
class MaxSdkThreads : public sdk::test::SdkTest {
protected:
  // Subscribes before the test body runs, so that even the start event is heard.
  void SetUp() override {
    SdkTest::SetUp();
    heard.Listen(max.Events());
  }

  // Lets every answer that is due arrive, whichever the delivery.
  void Deliver() {
    // Pump returns how many answers it ran, so the loop goes on until a round finds nothing due
    // and also catches answers queued by earlier ones. An answer whose delay has not passed stays
    // queued; PumpAll is what runs it early.
    if (max.Thread().GetDelivery() == Delivery::Pumped) {
      while (max.Thread().Pump() > 0) {
      }
      return;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs the
    // function to return void.
    ASSERT_TRUE(max.Thread().WaitIdle());
  }

  // The key goes in first, because a start without one is reported as failed. Clearing at the end
  // drops the start event, so a test's expected list begins with its own calls.
  void Start() {
    max.SetSdkKey(Key);
    max.InitializeSdk({InterUnit, RewardedUnit, BannerUnit, AppOpenUnit});
    Deliver();
    ASSERT_TRUE(max.IsInitialized());
    heard.Clear();
  }

  void LoadAd(const Fullscreen& ad) { (max.*ad.load)(ad.unit); }
  void LoadAndDeliver(const Fullscreen& ad) {
    LoadAd(ad);
    Deliver();
  }
  bool Ready(const Fullscreen& ad) { return (max.*ad.ready)(ad.unit); }
  // A pointer to member carries no default arguments, so both optional strings have to be passed.
  void ShowAd(const Fullscreen& ad) { (max.*ad.show)(ad.unit, std::nullopt, std::nullopt); }

  // An empty list passes, so the tests check the event names as well.
  void ExpectAllOnTheServiceThread() {
    for (const auto& event : heard.All())
      EXPECT_EQ(event.thread, max.Thread().WorkerId()) << event.event;
  }

  // The same service object is used throughout, even after a test calls sdk::ResetAll(), so the
  // reference stays usable across a reset.
  MaxSdkService& max = Service();
  Listener heard;
};

// Prefixed("Rewarded", {"Loaded", "Paid"}) gives "Rewarded.Loaded" and "Rewarded.Paid". An empty
// list stays empty, which the show that never answers relies on.
Names Prefixed(const std::string& format, const Names& events) {
  Names names;
  for (const auto& event : events)
    names.push_back(format + "." + event);
  return names;
}

// The same flows with threaded and with pumped delivery: pumped holds every answer until the
// test pumps, and both run the handlers on the service thread.
class MaxSdkDeliveryThreads : public MaxSdkThreads, public ::testing::WithParamInterface<Delivery> {
protected:
  void SetUp() override {
    MaxSdkThreads::SetUp();
    // Set before the test makes its first call, so the answer to the start follows the chosen
    // delivery too.
    max.Thread().SetDelivery(GetParam());
  }
  bool Pumped() const { return GetParam() == Delivery::Pumped; }
  // With pumped delivery nothing may have arrived before the pump.
  void ExpectHeldUntilPumped() {
    // With threaded delivery an answer may or may not have come by now, so there is nothing
    // certain to check.
    if (!Pumped()) return;
    // Waiting first gives the service thread time to finish, so an event raised too early would be
    // in the list by the time it is read.
    ASSERT_TRUE(max.Thread().WaitIdle());
    EXPECT_TRUE(heard.All().empty());
  }
};

TEST_P(MaxSdkDeliveryThreads, StartIsReportedOnceOnTheServiceThread) {
  max.SetSdkKey(Key);
  max.InitializeSdk({InterUnit});
  ExpectHeldUntilPumped();
  // Only pumped delivery guarantees that the start is still unanswered here.
  if (Pumped()) {
    EXPECT_FALSE(max.IsInitialized());
  }

  Deliver();
  // A repeated start must stay silent. The whole list is compared below, so a second
  // Sdk.Initialized would fail the test.
  max.InitializeSdk({InterUnit});
  Deliver();
  EXPECT_EQ(heard.EventNames(), Names{"Sdk.Initialized"});
  EXPECT_TRUE(heard.Last("Sdk.Initialized")->started);
  EXPECT_TRUE(max.IsInitialized());
  ExpectAllOnTheServiceThread();
}

TEST_P(MaxSdkDeliveryThreads, FullScreenAdvertLoadsShowsAndHidesOnTheServiceThread) {
  Start();
  // The events are listed in the order they must be raised; the rewarded format adds Reward
  // between Paid and Hidden.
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
    // With threaded delivery the load may be complete at this point, so "not ready yet" is checked
    // only when pumped.
    if (Pumped()) {
      EXPECT_FALSE(Ready(ad));
    }
    Deliver();
    EXPECT_EQ(heard.EventNames(), Prefixed(ad.format, {"Loaded"}));
    EXPECT_TRUE(Ready(ad));

    heard.Clear();
    ShowAd(ad);
    // Checked before Deliver: the advert is spent by the show call itself, not by the events that
    // follow it.
    EXPECT_FALSE(Ready(ad)) << "a shown advert is used up";
    ExpectHeldUntilPumped();
    Deliver();
    EXPECT_EQ(heard.EventNames(), Prefixed(ad.format, shown));
    EXPECT_EQ(heard.Last(std::string(ad.format) + ".Hidden")->unit, ad.unit);
    // No close mode was set, and the show has ended by itself, as the Hidden event above also
    // tells.
    EXPECT_FALSE(max.Shown().has_value());
    ExpectAllOnTheServiceThread();
  }
}

TEST_P(MaxSdkDeliveryThreads, BannerLoadsWhenCreatedAndPaysOnlyWhileOnScreen) {
  Start();
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  ExpectHeldUntilPumped();
  Deliver();
  EXPECT_EQ(heard.EventNames(), Names{"Banner.Loaded"});
  EXPECT_TRUE(max.AdView(BannerUnit)->loaded);
  EXPECT_FALSE(max.AdView(BannerUnit)->visible);

  max.ShowBanner(BannerUnit);
  max.ShowBanner(BannerUnit); // already on screen: no second impression
  // Delivered between the steps so that each step's events are complete before the next one
  // changes what is on screen.
  Deliver();
  max.Refresh(BannerUnit); // a refresh on screen is a new impression
  Deliver();
  max.HideBanner(BannerUnit);
  max.Refresh(BannerUnit);
  Deliver();
  // In order: the load on creation, the first show, then Loaded and Paid from the refresh on
  // screen. The last Loaded is from the refresh while hidden, which pays nothing.
  EXPECT_EQ(heard.EventNames(), (Names{"Banner.Loaded", "Banner.Paid", "Banner.Loaded",
                                       "Banner.Paid", "Banner.Loaded"}));
  ExpectAllOnTheServiceThread();
}

INSTANTIATE_TEST_SUITE_P(Delivery, MaxSdkDeliveryThreads,
                         ::testing::Values(Delivery::Threaded, Delivery::Pumped),
                         [](const auto& info) {
                           // The text becomes part of each test's name, so it must be unique and
                           // hold only letters, digits or underscores.
                           return info.param == Delivery::Threaded ? "Threaded" : "Pumped";
                         });

// What the test scripts per unit: fills, failures, delays, expiry and the ways a show ends.
class MaxSdkScriptThreads : public MaxSdkThreads {};

TEST_F(MaxSdkScriptThreads, StartAnswersAsScriptedAndNeedsAKey) {
  struct Case {
    const char* name;
    bool withKey;
    // Empty leaves the answer to the service. The no-key row uses this too, so there the absent
    // key alone makes the start fail.
    std::optional<Outcome> scripted;
    Names events;
    bool started;
  };
  const Case cases[] = {
      {"scripted success", true, std::nullopt, {"Sdk.Initialized"}, true},
      {"no key", false, std::nullopt, {"Sdk.Initialized"}, false},
      {"error", true, Outcome::Error(-1, "bad key"), {"Sdk.Initialized"}, false},
      {"never", true, Outcome::Never(), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a service that has not started. The reset also drops the handlers, which is
    // why Listen follows; the single expected event would otherwise be noted twice.
    sdk::ResetAll();
    heard.Clear();
    heard.Listen(max.Events());
    if (c.withKey) max.SetSdkKey(Key);
    if (c.scripted) max.Script().Queue("InitializeSdk", *c.scripted);
    max.InitializeSdk({InterUnit});
    Deliver();
    EXPECT_EQ(heard.EventNames(), c.events);
    // A start that never answers raises no event, so Last would be empty for that row.
    if (!c.events.empty()) {
      EXPECT_EQ(heard.Last("Sdk.Initialized")->started, c.started);
    }
    EXPECT_EQ(max.IsInitialized(), c.started);
  }
}

TEST_F(MaxSdkScriptThreads, LoadsBeforeTheStartFailWithoutUsingTheScript) {
  max.SetLoadOutcome(InterUnit, Outcome::Success("Vungle"));
  max.LoadInterstitial(InterUnit);
  max.CreateBanner(BannerUnit, BannerPosition::TopCenter);
  Deliver();
  // The unit is scripted to succeed, so this code shows that the load was refused for the lack of
  // a start and not answered from the script.
  EXPECT_EQ(heard.Last("Interstitial.LoadFailed")->error.code, ErrorCode::NotInitialized);
  EXPECT_EQ(heard.Last("Banner.LoadFailed")->error.code, ErrorCode::NotInitialized);

  // Start clears the list, so the Loaded event looked up below can only come from the load made
  // after it.
  Start();
  LoadAndDeliver(Interstitial);
  EXPECT_EQ(heard.Last("Interstitial.Loaded")->info.networkName, "Vungle");
}

TEST_F(MaxSdkScriptThreads, EachUnitLoadsAsScriptedForIt) {
  Start();
  // SetLoadOutcome holds for each later load of the unit, so both interstitial rows fail, while
  // the queued outcome further down serves one load.
  max.SetLoadOutcome(InterUnit, MaxSdkService::NoFill());
  max.SetLoadOutcome(RewardedUnit, Outcome::Error(ErrorCode::NetworkError, "offline"));
  max.QueueLoadOutcome(AppOpenUnit, MaxSdkService::NoFill()); // its next load only

  struct Case {
    const Fullscreen& ad;
    // Empty means that the load is expected to succeed.
    std::optional<int> failure;
  };
  // The rows share one service and run in order. The first AppOpen row uses up the queued no-fill,
  // which lets the second one load.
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
    // A Loaded event is noted with a default ErrorInfo, whose code is expected to be 0.
    EXPECT_EQ(all[0].error.code, c.failure.value_or(0));
    EXPECT_EQ(Ready(c.ad), !c.failure);
  }
}

TEST_F(MaxSdkScriptThreads, DelayedLoadArrivesOnlyOnceItsTimeHasPassed) {
  Start();
  // Pumped delivery makes the counts below exact: Pump runs 0 answers while the 3600 seconds last,
  // then PumpAll runs the 1 that is waiting.
  max.Thread().SetDelivery(Delivery::Pumped);
  max.QueueLoadOutcome(InterUnit, Outcome::Delay(3600, Outcome::Success()));
  max.LoadInterstitial(InterUnit);

  EXPECT_EQ(max.Thread().Pump(), 0u);
  EXPECT_FALSE(max.IsInterstitialReady(InterUnit));
  EXPECT_EQ(max.Thread().PumpAll(), 1u) << "the test stands in for the hour";
  EXPECT_TRUE(max.IsInterstitialReady(InterUnit));
  ExpectAllOnTheServiceThread();
}

TEST_F(MaxSdkScriptThreads, ExpiredAdvertIsNotReadyAndItsShowFails) {
  Start();
  LoadAndDeliver(Interstitial);
  // Takes effect at once, so readiness can be checked without delivering anything.
  max.Expire(InterUnit);
  EXPECT_FALSE(max.IsInterstitialReady(InterUnit));
  max.ShowInterstitial(InterUnit);
  Deliver();
  EXPECT_EQ(heard.EventNames(), (Names{"Interstitial.Loaded", "Interstitial.DisplayFailed"}));
  EXPECT_EQ(heard.Last("Interstitial.DisplayFailed")->error.code, ErrorCode::AdNotReady);

  // Expiry after every load, in real time: pumping all stands in for it.
  max.SetExpiry(RewardedUnit, 3600);
  max.Thread().SetDelivery(Delivery::Pumped);
  max.LoadRewardedAd(RewardedUnit);
  // Runs the load, which is due, but leaves the expiry set for 3600 seconds later. The advert is
  // therefore ready until PumpAll brings the expiry forward.
  max.Thread().Pump();
  EXPECT_TRUE(max.IsRewardedAdReady(RewardedUnit));
  max.Thread().PumpAll();
  EXPECT_FALSE(max.IsRewardedAdReady(RewardedUnit));
}

TEST_F(MaxSdkScriptThreads, ShowEndsAsScriptedForTheUnit) {
  Start();
  struct Case {
    const Fullscreen& ad;
    std::function<void()> script;
    Names events;
    // Zero means that no DisplayFailed event is expected, so the error check is skipped.
    int failure = 0;
  };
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
    // Drops the Loaded event, so each list holds only what the show raised. For the show that
    // never answers that is nothing at all, yet the advert is still used up.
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
  // Keeps the advert on screen until CloseShownAd, which gives the test time to look at Shown().
  max.SetCloseMode(CloseMode::OnClose);
  LoadAndDeliver(Interstitial);
  // Loaded in advance so that its show can only be refused because another advert is on screen,
  // not because it is not ready.
  LoadAndDeliver(AppOpen);
  max.ShowInterstitial(InterUnit, "GamePlay_Pause");
  Deliver();

  const auto shown = max.Shown();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, AdFormat::Interstitial);
  EXPECT_EQ(shown->adUnitId, InterUnit);
  EXPECT_EQ(shown->placement, "GamePlay_Pause");
  EXPECT_FALSE(shown->rewardCountdownRunning);
  EXPECT_FALSE(heard.Last("Interstitial.Hidden"));

  max.ShowAppOpenAd(AppOpenUnit); // one full-screen advert at a time
  Deliver();
  EXPECT_EQ(heard.Last("AppOpen.DisplayFailed")->error.code, ErrorCode::AdAlreadyShowing);
  EXPECT_TRUE(max.IsAppOpenAdReady(AppOpenUnit)) << "a refused show uses nothing up";

  max.CloseShownAd();
  Deliver();
  // The placement was given at the show and must still be attached when the advert closes.
  EXPECT_EQ(heard.Last("Interstitial.Hidden")->info.placement, "GamePlay_Pause");
  EXPECT_FALSE(max.Shown());
}

TEST_F(MaxSdkScriptThreads, AdvertThatNeverClosesStaysOnScreenUntilAManualHide) {
  Start();
  // Set for this unit alone; the overload without a unit is the one other tests use for the whole
  // service.
  max.SetCloseMode(InterUnit, CloseMode::Never);
  LoadAndDeliver(Interstitial);
  max.ShowInterstitial(InterUnit);
  Deliver();
  // Has no effect in this mode: the list below holds no Hidden event and the advert is still
  // shown.
  max.CloseShownAd();
  Deliver();
  EXPECT_EQ(heard.EventNames(),
            (Names{"Interstitial.Loaded", "Interstitial.Displayed", "Interstitial.Paid"}));
  EXPECT_TRUE(max.Shown());

  // Raising the event by hand also takes the advert off the screen, as the last check expects.
  max.RaiseHidden(AdFormat::Interstitial, InterUnit);
  Deliver();
  EXPECT_EQ(heard.EventNames().back(), "Interstitial.Hidden");
  EXPECT_FALSE(max.Shown());
}

TEST_F(MaxSdkScriptThreads, RewardedCountdownPaysOnlyWhenItRunsOutBeforeTheClose) {
  Start();
  max.SetCloseMode(CloseMode::OnClose);
  max.SetRewardCountdown(3600);
  max.Thread().SetDelivery(Delivery::Pumped);
  // Leaves the advert on screen with its countdown running: Deliver only pumps what is due, and
  // the countdown ends 3600 seconds later. A failed ASSERT inside leaves only the lambda.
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
  // The close comes after the countdown this time, so Reward stands before Hidden. In the first
  // round the close came first and Reward is absent.
  max.CloseShownAd();
  Deliver();
  EXPECT_EQ(heard.EventNames(),
            Prefixed("Rewarded", {"Loaded", "Displayed", "Paid", "Reward", "Hidden"}));
}

TEST_F(MaxSdkScriptThreads, PaidEventCarriesTheAdvertsInfo) {
  Start();
  // Set before the load and the show, so the paid event can be compared with known values.
  max.SetRevenue(RewardedUnit, 0.0123, "estimated");
  max.QueueLoadOutcome(RewardedUnit, Outcome::Success("Vungle"));
  LoadAndDeliver(Rewarded);
  max.ShowRewardedAd(RewardedUnit, "GamePlay_DoubleReward");
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  Deliver();
  max.ShowBanner(BannerUnit);
  Deliver();

  const auto rewarded = heard.Last("Rewarded.Paid");
  ASSERT_TRUE(rewarded);
  EXPECT_EQ(rewarded->unit, RewardedUnit);
  EXPECT_EQ(rewarded->info.adUnitIdentifier, RewardedUnit);
  EXPECT_EQ(rewarded->info.adFormat, AdFormat::Rewarded);
  EXPECT_EQ(rewarded->info.networkName, "Vungle");
  EXPECT_EQ(rewarded->info.placement, "GamePlay_DoubleReward");
  EXPECT_DOUBLE_EQ(rewarded->info.revenue, 0.0123);
  EXPECT_EQ(rewarded->info.revenuePrecision, "estimated");

  // Nothing was scripted for the banner, so these are the service's defaults. The amount is only
  // required to be positive, since the test does not set it.
  const auto banner = heard.Last("Banner.Paid");
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->info.adFormat, AdFormat::Banner);
  EXPECT_EQ(banner->info.networkName, "AppLovin") << "a load without a named network";
  EXPECT_EQ(banner->info.placement, "");
  EXPECT_GT(banner->info.revenue, 0);
  EXPECT_EQ(banner->info.revenuePrecision, "exact");
}

TEST_F(MaxSdkScriptThreads, ManualEventsArriveOnTheServiceThreadInOrder) {
  Start();
  max.Thread().SetDelivery(Delivery::Pumped);
  // No advert has been loaded or shown here: the Raise calls send their events without one.
  max.RaiseRevenuePaid(AdFormat::Banner, BannerUnit);
  max.RaiseRevenuePaid(AdFormat::AppOpen, AppOpenUnit);
  max.RaiseReward(RewardedUnit);
  max.RaiseHidden(AdFormat::Interstitial, InterUnit);
  // Lets the service thread finish first, so the empty list shows that the events are held rather
  // than merely late.
  ASSERT_TRUE(max.Thread().WaitIdle());
  EXPECT_TRUE(heard.All().empty());

  // One answer for each of the four Raise calls, in call order even though the formats differ.
  EXPECT_EQ(max.Thread().Pump(), 4u);
  EXPECT_EQ(heard.EventNames(),
            (Names{"Banner.Paid", "AppOpen.Paid", "Rewarded.Reward", "Interstitial.Hidden"}));
  EXPECT_EQ(heard.Last("AppOpen.Paid")->info.adFormat, AdFormat::AppOpen);
  EXPECT_EQ(heard.Last("Rewarded.Reward")->unit, RewardedUnit);
  ExpectAllOnTheServiceThread();
}

TEST_F(MaxSdkScriptThreads, DestroyedBannerHearsNothingOfItsLateLoad) {
  Start();
  max.Thread().SetDelivery(Delivery::Pumped);
  // Used up by the first CreateBanner, so the view made anew gets the default answer and not
  // "Late".
  max.QueueLoadOutcome(BannerUnit, Outcome::Delay(3600, Outcome::Success("Late")));
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  max.DestroyBanner(BannerUnit);
  max.CreateBanner(BannerUnit, BannerPosition::TopCenter); // made anew: loads at once
  // Also brings the delayed load forward. It must not reach the new view although both share a
  // unit id, hence one Loaded event and the network name below.
  max.Thread().PumpAll();
  EXPECT_EQ(heard.EventNames(), Names{"Banner.Loaded"});
  EXPECT_EQ(heard.Last("Banner.Loaded")->info.networkName, "AppLovin");

  // Destroyed while the refresh is still unanswered, so pumping adds no event and the count stays
  // at 1.
  max.Refresh(BannerUnit);
  max.DestroyBanner(BannerUnit);
  max.Thread().PumpAll();
  EXPECT_EQ(heard.EventNames().size(), 1u);
  EXPECT_FALSE(max.AdView(BannerUnit));
}

TEST_F(MaxSdkScriptThreads, SettingsTheGameMakesAreKeptAndRecorded) {
  EXPECT_EQ(max.HasUserConsent(), std::nullopt) << "unset until the game sets it";
  max.SetTestDeviceAdvertisingIds({"38400000-8cf0-11bd-b23e-10b96e40000d"});
  max.SetVerboseLogging(true);
  max.SetIsAgeRestrictedUser(true);
  max.SetHasUserConsent(false);
  max.SetDoNotSell(true);
  // The settings above are made before the start and must outlast it. Start clears only the
  // Listener, so the call record keeps them as well.
  Start();
  max.CreateBanner(BannerUnit, BannerPosition::TopCenter);
  max.StartBannerAutoRefresh(BannerUnit);
  max.SetBannerExtraParameter(BannerUnit, "adaptive_banner", "true");
  max.SetBannerBackgroundColor(BannerUnit, {0, 0, 0, 1});
  max.SetBannerWidth(BannerUnit, 320);

  EXPECT_EQ(max.TestDeviceAdvertisingIds(),
            std::vector<std::string>{"38400000-8cf0-11bd-b23e-10b96e40000d"});
  EXPECT_TRUE(max.VerboseLogging());
  EXPECT_EQ(max.IsAgeRestrictedUser(), true);
  EXPECT_EQ(max.HasUserConsent(), false);
  EXPECT_EQ(max.DoNotSell(), true);
  const auto banner = max.AdView(BannerUnit);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->position, BannerPosition::TopCenter);
  EXPECT_TRUE(banner->autoRefresh);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->backgroundColor->a, 1);
  EXPECT_EQ(banner->width, 320);

  EXPECT_EQ(max.Calls().Last("SetHasUserConsent")->args,
            (nlohmann::ordered_json{{"value", false}}));
  // Compared as text, which fixes the order of the members, the masked id and the width being
  // recorded as a floating-point number.
  EXPECT_EQ(max.Calls().Last("SetBannerWidth")->args.dump(),
            R"({"adUnitId":")" + Masked(BannerUnit) + R"(","width":320.0})");
  EXPECT_EQ(max.Calls().Last("CreateBanner")->args["position"], "TopCenter");
}

// The SDK key and the unit ids are passed in by the game and must not be written anywhere.
class MaxSdkSecrets : public MaxSdkThreads {};

TEST_F(MaxSdkSecrets, KeyAndUnitIdsReachNeitherTheCallRecordNorTheLog) {
  // Opened before verbose logging is switched on, so the lines of the start are captured too.
  engine::ScopedLogCapture log;
  max.SetVerboseLogging(true);
  Start();
  // Makes one load fail, so the text written for failures is searched as well as that for
  // successes.
  max.SetLoadOutcome(RewardedUnit, MaxSdkService::NoFill());
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  max.ShowBanner(BannerUnit);
  for (const auto& ad : {Interstitial, Rewarded, AppOpen}) {
    LoadAndDeliver(ad);
    ShowAd(ad);
  }
  Deliver();

  // The calls are joined into one string, so a single search covers names and arguments of the
  // whole run.
  std::string record;
  for (const auto& call : max.Calls().All())
    record += call.ToJson().dump() + "\n";
  std::string logText;
  for (const auto& line : log->Lines())
    logText += line.message + "\n";
  // Without this check an empty log would pass every search below.
  ASSERT_NE(logText, "") << "verbose logging writes lines";
  for (const auto& secret : {Key, InterUnit, RewardedUnit, AppOpenUnit, BannerUnit}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(record.find(secret), std::string::npos) << record;
    EXPECT_EQ(logText.find(secret), std::string::npos) << logText;
  }
  EXPECT_EQ(max.Calls().Last("SetSdkKey")->args["sdkKey"], Masked(Key));
  EXPECT_EQ(max.Calls().Last("LoadInterstitial")->args["adUnitId"], Masked(InterUnit));
  // Index 1 because Start passes RewardedUnit second in its list.
  EXPECT_EQ(max.Calls().Last("InitializeSdk")->args["adUnitIds"][1], Masked(RewardedUnit));
  EXPECT_TRUE(log->Contains(Masked(RewardedUnit))) << "the log still tells the units apart";
  EXPECT_NE(Masked(InterUnit), Masked(RewardedUnit));
}

} // namespace

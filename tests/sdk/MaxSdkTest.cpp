/*
 * Covers what the advert formats share: starting the service, loads before the start, the info on
 * paid events, events raised by hand, kept settings, and the masking of the key and unit ids.
 * Tests script the outcomes first, then make the calls, deliver, and read what the listener or the
 * call record holds. The file also supplies the two delivery modes under which the parameterised
 * fixture runs.
 */
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/applovin/Masked.hpp"

#include "engine/core/Log.hpp"

#include "MaxSdkTestSupport.hpp"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sdk::applovin;
using namespace sdk::applovin::test;
using sdk::Delivery;
using sdk::Outcome;

TEST_P(MaxSdkDeliveryThreads, StartIsReportedOnceOnTheServiceThread) {
  max.SetSdkKey(Key);
  max.InitializeSdk({InterUnit});
  ExpectHeldUntilPumped();
  if (Pumped()) {
    EXPECT_FALSE(max.IsInitialized());
  }

  Deliver();
  // A second start after the first was delivered must add no event, so the list below still holds
  // just one.
  max.InitializeSdk({InterUnit});
  Deliver();
  EXPECT_EQ(heard.EventNames(), Names{"Sdk.Initialized"});
  EXPECT_TRUE(heard.Last("Sdk.Initialized")->started);
  EXPECT_TRUE(max.IsInitialized());
  ExpectAllOnTheServiceThread();
}

// GoogleTest joins parameterised tests to their values by suite name, so this one instantiation
// serves every TEST_P of the fixture linked into the same program. Another one beside it would run
// them all again.
INSTANTIATE_TEST_SUITE_P(Delivery, MaxSdkDeliveryThreads,
                         ::testing::Values(Delivery::Threaded, Delivery::Pumped),
                         [](const auto& info) {
                           // GoogleTest needs these suffixes to be unique and made of letters,
                           // digits or underscores.
                           return info.param == Delivery::Threaded ? "Threaded" : "Pumped";
                         });

TEST_F(MaxSdkScriptThreads, StartAnswersAsScriptedAndNeedsAKey) {
  struct Case {
    const char* name;
    bool withKey;
    // Empty leaves the script untouched, so the start takes its default outcome.
    std::optional<Outcome> scripted;
    Names events;
    bool started;
  };
  // A failed start still raises Sdk.Initialized, with started false; only an outcome that never
  // answers gives no event.
  const Case cases[] = {
      {"scripted success", true, std::nullopt, {"Sdk.Initialized"}, true},
      {"no key", false, std::nullopt, {"Sdk.Initialized"}, false},
      {"error", true, Outcome::Error(-1, "bad key"), {"Sdk.Initialized"}, false},
      {"never", true, Outcome::Never(), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins without the key or the finished start of the one before, and the listener
    // is attached again after the reset.
    sdk::ResetAll();
    heard.Clear();
    heard.Listen(max.Events());
    if (c.withKey) max.SetSdkKey(Key);
    if (c.scripted) max.Script().Queue("InitializeSdk", *c.scripted);
    max.InitializeSdk({InterUnit});
    Deliver();
    EXPECT_EQ(heard.EventNames(), c.events);
    // The case that never answers has no event whose flag could be read.
    if (!c.events.empty()) {
      EXPECT_EQ(heard.Last("Sdk.Initialized")->started, c.started);
    }
    EXPECT_EQ(max.IsInitialized(), c.started);
  }
}

TEST_F(MaxSdkScriptThreads, LoadsBeforeTheStartFailWithoutUsingTheScript) {
  // Set before the start on purpose: the early load ignores it and fails with NotInitialized, yet
  // it still holds for the load after the start, which names the scripted network.
  max.SetLoadOutcome(InterUnit, Outcome::Success("Vungle"));
  max.LoadInterstitial(InterUnit);
  max.CreateBanner(BannerUnit, BannerPosition::TopCenter);
  Deliver();
  EXPECT_EQ(heard.Last("Interstitial.LoadFailed")->error.code, ErrorCode::NotInitialized);
  EXPECT_EQ(heard.Last("Banner.LoadFailed")->error.code, ErrorCode::NotInitialized);

  Start();
  LoadAndDeliver(Interstitial);
  EXPECT_EQ(heard.Last("Interstitial.Loaded")->info.networkName, "Vungle");
}

TEST_F(MaxSdkScriptThreads, PaidEventCarriesTheAdvertsInfo) {
  Start();
  // Given to the rewarded unit alone, so the banner further down shows the defaults: some revenue
  // above 0 with the precision "exact".
  max.SetRevenue(RewardedUnit, 0.0123, "estimated");
  max.QueueLoadOutcome(RewardedUnit, Outcome::Success("Vungle"));
  LoadAndDeliver(Rewarded);
  max.ShowRewardedAd(RewardedUnit, "GamePlay_DoubleReward");
  // Created before the delivery, so that the banner's load arrives together with the rewarded
  // show's events.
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

  const auto banner = heard.Last("Banner.Paid");
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->info.adFormat, AdFormat::Banner);
  EXPECT_EQ(banner->info.networkName, "AppLovin") << "a load without a named network";
  // ShowBanner is given no placement, so the info carries an empty one.
  EXPECT_EQ(banner->info.placement, "");
  EXPECT_GT(banner->info.revenue, 0);
  EXPECT_EQ(banner->info.revenuePrecision, "exact");
}

TEST_F(MaxSdkScriptThreads, ManualEventsArriveOnTheServiceThreadInOrder) {
  Start();
  max.Thread().SetDelivery(Delivery::Pumped);
  max.RaiseRevenuePaid(AdFormat::Banner, BannerUnit);
  max.RaiseRevenuePaid(AdFormat::AppOpen, AppOpenUnit);
  max.RaiseReward(RewardedUnit);
  max.RaiseHidden(AdFormat::Interstitial, InterUnit);
  // Idle here means that the worker has nothing left to do, not that the events were handed over:
  // they wait for the pump.
  ASSERT_TRUE(max.Thread().WaitIdle());
  EXPECT_TRUE(heard.All().empty());

  // Four raised events give a count of four, in the order they were raised.
  EXPECT_EQ(max.Thread().Pump(), 4u);
  EXPECT_EQ(heard.EventNames(),
            (Names{"Banner.Paid", "AppOpen.Paid", "Rewarded.Reward", "Interstitial.Hidden"}));
  EXPECT_EQ(heard.Last("AppOpen.Paid")->info.adFormat, AdFormat::AppOpen);
  EXPECT_EQ(heard.Last("Rewarded.Reward")->unit, RewardedUnit);
  ExpectAllOnTheServiceThread();
}

TEST_F(MaxSdkScriptThreads, SettingsTheGameMakesAreKeptAndRecorded) {
  // An unset consent differs from a refused one: empty here, false after the setter.
  EXPECT_EQ(max.HasUserConsent(), std::nullopt) << "unset until the game sets it";
  max.SetTestDeviceAdvertisingIds({"38400000-8cf0-11bd-b23e-10b96e40000d"});
  max.SetVerboseLogging(true);
  max.SetIsAgeRestrictedUser(true);
  max.SetHasUserConsent(false);
  max.SetDoNotSell(true);
  // The privacy and test settings are made before the start and read back after it, so starting
  // must not clear them.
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
  // The banner's settings come back in one record, which is empty for a unit without a banner,
  // hence the assertion before it is used.
  const auto banner = max.AdView(BannerUnit);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->position, BannerPosition::TopCenter);
  EXPECT_TRUE(banner->autoRefresh);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->backgroundColor->a, 1);
  EXPECT_EQ(banner->width, 320);

  EXPECT_EQ(max.Calls().Last("SetHasUserConsent")->args,
            (nlohmann::ordered_json{{"value", false}}));
  // Compared as text, so the order of the keys and the form of the number count too: the width 320
  // is recorded as 320.0, and the unit id in its masked form.
  EXPECT_EQ(max.Calls().Last("SetBannerWidth")->args.dump(),
            R"({"adUnitId":")" + Masked(BannerUnit) + R"(","width":320.0})");
  EXPECT_EQ(max.Calls().Last("CreateBanner")->args["position"], "TopCenter");
}

// The SDK key and the unit ids are passed in by the game and must not be written anywhere.
class MaxSdkSecrets : public MaxSdkThreads {};

// Sends the key and all four unit ids through the calls, then searches the whole record and log
// text for each of them. The checks at the end make sure that the masked forms did arrive, so a
// call that left its argument out would not pass.
TEST_F(MaxSdkSecrets, KeyAndUnitIdsReachNeitherTheCallRecordNorTheLog) {
  engine::ScopedLogCapture log;
  max.SetVerboseLogging(true);
  Start();
  // Makes one load fail, so that the lines written for a failure are searched as well.
  max.SetLoadOutcome(RewardedUnit, MaxSdkService::NoFill());
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  max.ShowBanner(BannerUnit);
  for (const auto& ad : {Interstitial, Rewarded, AppOpen}) {
    LoadAndDeliver(ad);
    ShowAd(ad);
  }
  Deliver();

  // Joined into one text, so that a value is found in whatever field of a call it appears.
  std::string record;
  for (const auto& call : max.Calls().All())
    record += call.ToJson().dump() + "\n";
  std::string logText;
  for (const auto& line : log->Lines())
    logText += line.message + "\n";
  // An empty log would pass every search below without proving anything.
  ASSERT_NE(logText, "") << "verbose logging writes lines";
  for (const auto& secret : {Key, InterUnit, RewardedUnit, AppOpenUnit, BannerUnit}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(record.find(secret), std::string::npos) << record;
    EXPECT_EQ(logText.find(secret), std::string::npos) << logText;
  }
  EXPECT_EQ(max.Calls().Last("SetSdkKey")->args["sdkKey"], Masked(Key));
  EXPECT_EQ(max.Calls().Last("LoadInterstitial")->args["adUnitId"], Masked(InterUnit));
  // Index 1 relies on Start passing the rewarded unit second.
  EXPECT_EQ(max.Calls().Last("InitializeSdk")->args["adUnitIds"][1], Masked(RewardedUnit));
  EXPECT_TRUE(log->Contains(Masked(RewardedUnit))) << "the log still tells the units apart";
  // Two units must not share a masked form, or the log could not tell them apart.
  EXPECT_NE(Masked(InterUnit), Masked(RewardedUnit));
}

} // namespace

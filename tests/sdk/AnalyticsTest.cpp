/*
 * Checks what the AppMetrica, Firebase and Adjust services leave behind when they are called, and
 * on which thread Firebase answers. A call is kept in the service's in-memory recorder and, while
 * a data folder is set, also appended as a JSON line to the one analytics.jsonl that the three
 * services share. Firebase's dependency check takes its result from a script queued beforehand and
 * runs its continuation on the service's worker thread. Tests therefore wait for that thread, or
 * pump it, before they look at the result.
 */
#include "sdk/adjust/Adjust.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/firebase/Firebase.hpp"

#include "SdkTestSupport.hpp"

#include <future>
#include <thread>
#include <utility>

namespace {

using nlohmann::ordered_json;
using sdk::Outcome;
namespace appmetrica = sdk::appmetrica;
namespace firebase = sdk::firebase;
namespace adjust = sdk::adjust;

class AnalyticsFile : public sdk::test::SdkTest {};

TEST_F(AnalyticsFile, EveryEventIsOneJsonLineInCallOrder) {
  appmetrica::Service().ReportEvent("GameData", R"({"Progression":"Start"})");
  firebase::Service().LogEvent("ad_impression", {{"value", 0.25}, {"currency", "USD"}});
  adjust::Service().TrackAdRevenue({"applovin_max_sdk", 0.25, "USD", "AppLovin", std::nullopt});

  const auto lines = Lines("analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // A search from the end limited to position 0 is a starts-with test. It looks at the raw text
  // because the place of seq as the first key is part of the format.
  EXPECT_EQ(lines[0].rfind(R"({"seq":)", 0), 0u) << lines[0];
  const auto metrica = ordered_json::parse(lines[0]);
  const auto fire = ordered_json::parse(lines[1]);
  const auto revenue = ordered_json::parse(lines[2]);

  EXPECT_EQ(metrica["service"], "appmetrica");
  // The event's JSON stays a string inside args; it is not unpacked into a nested object.
  EXPECT_EQ(metrica["args"],
            (ordered_json{{"name", "GameData"}, {"json", R"({"Progression":"Start"})"}}));
  EXPECT_EQ(fire["call"], "LogEvent");
  EXPECT_EQ(fire["args"]["parameters"].dump(), R"({"value":0.25,"currency":"USD"})")
      << "typed values, in the order given";
  // The network unit passed as nullopt has no key here at all, not even a null.
  EXPECT_EQ(revenue["args"].dump(), R"({"source":"applovin_max_sdk","revenue":0.25,)"
                                    R"("currency":"USD","adRevenueNetwork":"AppLovin"})");
  // The sequence number keeps rising from one service to the next, so lines of different services
  // can be put in order.
  EXPECT_LT(metrica["seq"], fire["seq"]);
  EXPECT_LT(fire["seq"], revenue["seq"]);
}

TEST_F(AnalyticsFile, TextThatIsNotUtf8IsJournalledNotThrown) {
  // A lone 0xE9 byte is not valid UTF-8, and nlohmann's dump throws on such text by default, so
  // the service has to deal with it before writing.
  std::runtime_error error("caf\xe9");
  EXPECT_NO_THROW(appmetrica::Service().ReportError(error, "Dispatcher"));
  ASSERT_EQ(Lines("analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsFile, WithoutADataFolderEventsAreOnlyRecorded) {
  sdk::SetDataFolder({});
  appmetrica::Service().ReportEvent("Extras", R"({"Rate":"5"})");

  EXPECT_EQ(appmetrica::Service().Calls().Count("ReportEvent"), 1u);
  // The fixture's folder_ still names the folder that was in use before the switch, so this shows
  // that nothing was written there.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "analytics.jsonl"));
}

TEST_F(AnalyticsFile, AdRevenueSendsOnlyTheFieldsThatWereSet) {
  appmetrica::AdRevenue banner;
  banner.adRevenue = 0.01;
  banner.currency = "USD";
  banner.adType = appmetrica::AdType::Banner;
  banner.adUnitId = "unit-1";
  appmetrica::Service().ReportAdRevenue(banner);

  EXPECT_EQ(appmetrica::Service().Calls().Last("ReportAdRevenue")->args.dump(),
            R"({"adRevenue":0.01,"currency":"USD","adType":"Banner","adUnitId":"unit-1"})");
}

TEST_F(AnalyticsFile, ThirdPartySharingKeepsThePartnersOptionsInOrder) {
  adjust::ThirdPartySharing sharing;
  sharing.AddGranularOption("google_dma", "eea", "1");
  sharing.AddGranularOption("google_dma", "ad_personalization", "0");
  sharing.AddGranularOption("google_dma", "ad_user_data", "0");
  adjust::Service().TrackThirdPartySharing(sharing);

  // An unset isEnabled is written as null, while the unset fields of an ad revenue are left out.
  // The three options gather under one partner key in the order they were added.
  EXPECT_EQ(adjust::Service().Calls().Last("TrackThirdPartySharing")->args.dump(),
            R"({"isEnabled":null,"granularOptions":{"google_dma":)"
            R"({"eea":"1","ad_personalization":"0","ad_user_data":"0"}}})");
}

TEST_F(AnalyticsFile, LogSettingsFollowTheStartConfiguration) {
  appmetrica::Service().Activate({"key", true});
  EXPECT_TRUE(appmetrica::Service().LogsEnabled());

  struct Case {
    adjust::LogLevel requested;
    bool allowSuppress;
    adjust::LogLevel effective;
  };
  // Suppress takes effect only when the configuration allows it; otherwise the level becomes
  // Assert. Each InitSdk call replaces the level left by the one before.
  for (const auto& c : {Case{adjust::LogLevel::Verbose, false, adjust::LogLevel::Verbose},
                        Case{adjust::LogLevel::Suppress, true, adjust::LogLevel::Suppress},
                        Case{adjust::LogLevel::Suppress, false, adjust::LogLevel::Assert}}) {
    adjust::Service().InitSdk(
        {"token", adjust::Environment::Production, c.allowSuppress, c.requested});
    EXPECT_EQ(adjust::Service().CurrentLogLevel(), c.effective) << adjust::ToString(c.requested);
  }
}

// The dependency check's continuation runs on Firebase's worker, as the kit expects.
class FirebaseThreads : public sdk::test::SdkTest {};

TEST_F(FirebaseThreads, DependencyCheckContinuesOnTheServiceThreadWithTheScriptedStatus) {
  struct Case {
    // With nullopt nothing is queued, and the service gives its default answer, Available.
    std::optional<Outcome> scripted;
    firebase::DependencyStatus status;
  };
  const Case cases[] = {
      {std::nullopt, firebase::DependencyStatus::Available},
      {Outcome::Success("UnavailableUpdating"), firebase::DependencyStatus::UnavailableUpdating},
      {Outcome::Error(1, "play services missing"), firebase::DependencyStatus::UnavailableOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(firebase::ToString(c.status));
    if (c.scripted) firebase::Service().Script().Queue("CheckAndFixDependenciesAsync", *c.scripted);
    // The callback refers to this promise by reference, so the Await below must come before the
    // loop body ends. The pair also carries the thread id, which can only be taken inside the
    // callback.
    std::promise<std::pair<firebase::DependencyStatus, std::thread::id>> answered;
    auto future = answered.get_future();
    firebase::Service().CheckAndFixDependenciesAsync([&](firebase::DependencyStatus status) {
      answered.set_value({status, std::this_thread::get_id()});
    });

    const auto [status, thread] = sdk::test::Await(future);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(thread, firebase::Service().Thread().WorkerId());
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST_F(FirebaseThreads, CollectionSwitchedFromTheContinuationIsSeenByTheMainThread) {
  firebase::Service().CheckAndFixDependenciesAsync([](firebase::DependencyStatus status) {
    if (status == firebase::DependencyStatus::Available)
      firebase::Service().SetAnalyticsCollectionEnabled(true);
  });

  // The continuation runs on the worker, so the flag and the recorded call are read only after
  // that thread has gone idle.
  ASSERT_TRUE(firebase::Service().Thread().WaitIdle());
  EXPECT_TRUE(firebase::Service().CollectionEnabled());
  EXPECT_EQ(firebase::Service().Calls().Last("SetAnalyticsCollectionEnabled")->thread,
            firebase::Service().Thread().WorkerId());
}

TEST_F(FirebaseThreads, PumpedDependencyCheckAnswersOnlyWhenPumped) {
  firebase::Service().Thread().SetDelivery(sdk::Delivery::Pumped);
  std::atomic<bool> answered{false};
  firebase::Service().CheckAndFixDependenciesAsync(
      [&](firebase::DependencyStatus) { answered = true; });

  // Going idle does not deliver a pumped answer: it stays queued until Pump, which returns how
  // many it delivered, and only after they have run.
  ASSERT_TRUE(firebase::Service().Thread().WaitIdle());
  EXPECT_FALSE(answered);
  EXPECT_EQ(firebase::Service().Thread().Pump(), 1u);
  EXPECT_TRUE(answered);
}

} // namespace

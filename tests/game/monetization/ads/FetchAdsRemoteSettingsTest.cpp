// The once-a-run fetch of "AdsSettings": the remote configuration answers on its service thread
// and hands the notice to the main thread, where a usable value becomes the run's settings.
#include "game/monetization/ads/FetchAdsRemoteSettings.hpp"
#include "engine/core/Objects.hpp"
#include "game/monetization/services/SdkMainThreadPump.hpp"
#include "sdk/remoteconfig/RemoteConfig.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"

namespace {

using sdk::remoteconfig::Service;

// The tests start a fetch through FetchAdsRemoteSettings or pass text straight to ParseData, then
// check three places that must agree: the run's settings, the stored text and the log. A fetched
// answer needs two steps to arrive, since the service thread has to finish before a frame on the
// main thread can apply it. Tests of refused values first read the settings, so that the defaults
// are the known starting point.
const std::string kFetchedText =
    R"({"ShowInternetPopup":true,"ShowMediationOn2GB":false,"NextInterstitialDelay":30,)"
    R"("CareerLevelsToPlay":3,"SnowLevelsToPlay":3})";

// The base fixture resets the run's settings before and after each test, so a value applied here
// does not leak into the next one.
class FetchAdsRemoteSettingsThreads : public AdsTest {
protected:
  FetchAdsRemoteSettingsThreads() : fetcher(world.Spawn<FetchAdsRemoteSettings>("Ads Manager")) {
    // The pump carries notices from the service thread to the main thread during a frame, so it
    // must exist before anything is fetched.
    world.engine().Module<SdkMainThreadPump>();
  }

  // Starts the fetch and lets its answer reach the main thread.
  void Fetch() {
    fetcher.Initialize();
    // Without this wait the frame could run before the answer was posted, and the test would pass
    // or fail by timing.
    ASSERT_TRUE(Service().Thread().WaitIdle());
    world.Frame();
  }

  // The settings before the fetch: read once, so the run's record exists and is stored.
  void ReadSettingsFirst() {
    ASSERT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    log->Clear();
  }

  void ExpectNothingChanged() {
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    // The stored text is checked as well as the run's settings, because the next run starts from
    // the store.
    EXPECT_EQ(Stored(), kDefaultText);
    EXPECT_FALSE(log->Contains("Cloud RemoteValues"));
  }

  FetchAdsRemoteSettings& fetcher;
};

TEST_F(FetchAdsRemoteSettingsThreads, StartsByListeningThenFetchesWithEmptyAttributes) {
  fetcher.Initialize();
  const auto calls = Service().Calls().All();
  // Subscribing has to come before the request; the other way round, a quick answer could arrive
  // with nobody listening.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SubscribeFetchCompleted");
  EXPECT_EQ(calls[1].name, "FetchConfigs");
  EXPECT_EQ(calls[1].args["userAttributes"], engine::Json::object());
  EXPECT_EQ(calls[1].args["appAttributes"], engine::Json::object());
}

TEST_F(FetchAdsRemoteSettingsThreads, AFetchedValueReplacesTheRecordAndIsReadFirstNextRun) {
  ReadSettingsFirst();
  // Just two fields are sent. The stored text below still holds the whole record, with defaults
  // such as CareerLevelsToPlay 3 filled in and the spaces gone.
  Service().SetValue("AdsSettings", R"({ "ShowMediationOn2GB": false,
                                         "NextInterstitialDelay": 30 })");
  Fetch();

  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
  EXPECT_FALSE(AdsManager::RemoteSettings().ShowMediationOn2GB);
  EXPECT_EQ(Stored(), kFetchedText);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Cloud RemoteValues : " + kFetchedText));

  // The record in memory is dropped here, so the 30 that follows can come only from the store.
  NextRun();
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
}

// Two UTF-16 units or fewer: the absent key's "{}" among them, and one emoji of four bytes.
TEST_F(FetchAdsRemoteSettingsThreads, AnAbsentKeyOrAValueOfTwoCharactersOrFewerChangesNothing) {
  ReadSettingsFirst();
  Fetch();
  ExpectNothingChanged();
  // The emoji takes four bytes but two UTF-16 units, so a check that counted bytes would let it
  // through to the parser and log a warning.
  for (const char* value : {"", "{}", "ab", "\xc3\xa9", "\xf0\x9f\x98\x80"}) {
    SCOPED_TRACE(value);
    fetcher.ParseData(value);
    ExpectNothingChanged();
    EXPECT_TRUE(log->Lines().empty());
  }
}

TEST_F(FetchAdsRemoteSettingsThreads, AValueThatIsNotTheRecordIsIgnoredAndLogged) {
  ReadSettingsFirst();
  // Three characters are just enough to pass the length check, so this value reaches the parser
  // and is logged.
  Service().SetValue("AdsSettings", "abc");
  Fetch();
  ExpectNothingChanged();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AdsSettings does not parse"));

  // These are valid JSON but not the record: an array, a null, and a delay given as text, which is
  // not converted to a number.
  for (const char* value : {"[1,2,3]", "null", R"({"NextInterstitialDelay":"30"})"}) {
    SCOPED_TRACE(value);
    log->Clear();
    fetcher.ParseData(value);
    ExpectNothingChanged();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AdsSettings does not parse"));
  }
}

TEST_F(FetchAdsRemoteSettingsThreads, ANegativeDelayIsRefusedAndLoggedWhileZeroAndLargeStand) {
  struct Case {
    int delay;
    int kept;
    bool warned;
  };
  ReadSettingsFirst();
  // The cases run in order on one record. -5 leaves the default 10, 0 is accepted, and -1 then
  // leaves that 0, so a refused delay keeps the current value and does not return to the default.
  for (const Case& c :
       {Case{-5, 10, true}, Case{0, 0, false}, Case{-1, 0, true}, Case{86400, 86400, false}}) {
    SCOPED_TRACE(c.delay);
    log->Clear();
    fetcher.ParseData(R"({"NextInterstitialDelay":)" + std::to_string(c.delay) +
                      R"(,"CareerLevelsToPlay":4})");
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, c.kept);
    EXPECT_EQ(AdsManager::RemoteSettings().CareerLevelsToPlay, 4) << "the rest applies";
    // No other field here is negative, so a minus sign in the store could come only from the
    // refused delay.
    EXPECT_EQ(engine::Prefs::GetString("RemoteValues").find("-"), std::string::npos);
    EXPECT_EQ(log->Contains(engine::LogLevel::Warning, "NextInterstitialDelay"), c.warned);
  }
}

TEST_F(FetchAdsRemoteSettingsThreads, AFailedFetchChangesNothing) {
  ReadSettingsFirst();
  // A usable value is waiting, so nothing but the failed fetch can explain the unchanged settings.
  Service().SetValue("AdsSettings", kFetchedText);
  Service().Script().Queue("FetchConfigs", sdk::Outcome::Error(503, "unavailable"));
  Fetch();
  ExpectNothingChanged();
  EXPECT_TRUE(log->Lines().empty()) << "a failed fetch is not logged";
}

TEST_F(FetchAdsRemoteSettingsThreads, OnceDestroyedItHandlesNoLaterCompletion) {
  ReadSettingsFirst();
  Service().SetValue("AdsSettings", kFetchedText);
  // With pumped delivery the answer waits for PumpAll, which places it after the fetcher is
  // destroyed.
  Service().Thread().SetDelivery(sdk::Delivery::Pumped);
  fetcher.Initialize();
  engine::Destroy(fetcher.gameObject());
  world.Frame();
  EXPECT_EQ(Service().Calls().Count("UnsubscribeFetchCompleted"), 1u);

  Service().Thread().PumpAll();
  // This frame would run anything the late completion had posted to the main thread.
  world.Frame();
  ExpectNothingChanged();
}

// The subscription is made by Initialize, so a fetcher destroyed before that has nothing to give
// back.
TEST_F(FetchAdsRemoteSettingsThreads, OneThatNeverFetchedUnsubscribesNothing) {
  engine::Destroy(fetcher.gameObject());
  world.Frame();
  EXPECT_EQ(Service().Calls().Count("UnsubscribeFetchCompleted"), 0u);
}

} // namespace

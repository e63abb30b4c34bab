// Firebase's start: its dependency check answers on a worker thread, where collection starts
// only for an available result; and the consent handed to it.
#include "tests/game/monetization/analytics/AnalyticsTestSupport.hpp"

namespace {

using sdk::firebase::ConsentStatus;
using sdk::firebase::ConsentType;

sdk::firebase::FirebaseService& Firebase() { return sdk::firebase::Service(); }

class FirebaseManagerThreads : public AnalyticsTest {
protected:
  // Initialize leaves the dependency check to the service's worker thread, so the flag and the
  // collection state are read only once that thread is idle.
  void Start() {
    FirebaseManager::Initialize();
    ASSERT_TRUE(Firebase().Thread().WaitIdle());
  }
};

TEST_F(FirebaseManagerThreads, AnAvailableCheckStartsCollectionOnTheWorkerThread) {
  Start();
  EXPECT_EQ(Firebase().CurrentLogLevel(), sdk::firebase::LogLevel::Error);
  EXPECT_TRUE(Firebase().CollectionEnabled());
  EXPECT_TRUE(FirebaseManager::hasInitialized);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Enabling firebase Analytics"));
  const auto enabled = Firebase().Calls().Last("SetAnalyticsCollectionEnabled");
  ASSERT_TRUE(enabled);
  EXPECT_EQ(enabled->thread, Firebase().Thread().WorkerId());

  // The flag was raised by the start itself, not by the fixture, and that is enough to let a
  // revenue report through to Firebase.
  AnalyticsManager::ReportRevenue_Admob({2000, "USD"}, AdFormat::Banner, "admob-banner");
  EXPECT_EQ(FirebaseEvents().size(), 1u);
}

TEST_F(FirebaseManagerThreads, AnyOtherResultLeavesFirebaseWithoutCollectionForTheProcess) {
  // One check fails outright; the other succeeds, but with a value that is not the available one.
  // Success alone must not start collection.
  for (auto outcome :
       {sdk::Outcome::Error(1, "broken"), sdk::Outcome::Success("UnavailableUpdateRequired")}) {
    SCOPED_TRACE(outcome.message + outcome.value);
    FirebaseManager::hasInitialized = true; // a start begins from scratch
    // Queued before Start, since the check takes its scripted outcome when it runs.
    Firebase().Script().Queue("CheckAndFixDependenciesAsync", outcome);
    Start();
    EXPECT_FALSE(FirebaseManager::hasInitialized);
    EXPECT_FALSE(Firebase().CollectionEnabled());
    EXPECT_FALSE(log->Contains("Enabling firebase Analytics"));
  }
}

class FirebaseManagerConsent : public AnalyticsTest {};

TEST_F(FirebaseManagerConsent, AllFourConsentTypesFollowThePersonalisedAdvertsChoice) {
  // No stored choice counts as consent: nullopt and 1 both grant, only 0 denies.
  const std::pair<std::optional<int>, ConsentStatus> cases[] = {
      {std::nullopt, ConsentStatus::Granted},
      {1, ConsentStatus::Granted},
      {0, ConsentStatus::Denied}};
  for (const auto& [stored, status] : cases) {
    SCOPED_TRACE(stored.value_or(-1));
    // Clears what is stored first, so that the nullopt case really runs with no key.
    engine::Prefs::DeleteKey("UMP_isPersonalized");
    if (stored) engine::Prefs::SetInt("UMP_isPersonalized", *stored);
    FirebaseManager::UpdateConsentStatus();
    EXPECT_EQ(Firebase().Consent(),
              (std::map<ConsentType, ConsentStatus>{{ConsentType::AdStorage, status},
                                                    {ConsentType::AnalyticsStorage, status},
                                                    {ConsentType::AdUserData, status},
                                                    {ConsentType::AdPersonalization, status}}));
  }
  // Three cases, three calls: the four types travel together in one call.
  EXPECT_EQ(Firebase().Calls().Count("SetConsent"), 3u) << "one call each time";
}

} // namespace

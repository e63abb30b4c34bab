#include "game/monetization/analytics/FirebaseManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "sdk/firebase/Firebase.hpp"

namespace {

using sdk::firebase::ConsentStatus;
using sdk::firebase::ConsentType;

// The consent controller's stored choice (1 = personalised adverts, the default). Read from the
// store because the consent module builds on this one.
bool isPersonalized() { return engine::Prefs::GetInt("UMP_isPersonalized", 1) == 1; }

} // namespace

void FirebaseManager::Initialize() {
  hasInitialized = false;
  auto& firebase = sdk::firebase::Service();
  firebase.SetLogLevel(sdk::firebase::LogLevel::Error);
  // A failed check leaves Firebase without collection for the rest of the process.
  firebase.CheckAndFixDependenciesAsync([](sdk::firebase::DependencyStatus status) {
    if (status != sdk::firebase::DependencyStatus::Available) return;
    engine::Log::Info("Enabling firebase Analytics");
    sdk::firebase::Service().SetAnalyticsCollectionEnabled(true);
    hasInitialized = true;
  });
}

void FirebaseManager::UpdateConsentStatus() {
  const ConsentStatus status = isPersonalized() ? ConsentStatus::Granted : ConsentStatus::Denied;
  sdk::firebase::Service().SetConsent({{ConsentType::AdStorage, status},
                                       {ConsentType::AnalyticsStorage, status},
                                       {ConsentType::AdUserData, status},
                                       {ConsentType::AdPersonalization, status}});
}

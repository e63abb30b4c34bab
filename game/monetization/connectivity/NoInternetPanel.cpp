#include "game/monetization/connectivity/NoInternetPanel.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Device.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/connectivity/InternetPanelManager.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MobileToast.hpp"
#include "sdk/android/JavaClasses.hpp"

namespace {

constexpr const char* NoConnection = "No Internet Connection!";

void Report(const char* state) {
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras,
                                      {"Monetization", "InternetPopup", state});
}

} // namespace

void NoInternetPanel::Start() {
  shown = true;
  PauseBackground(true);
  if (const auto ads = AdsManager::Instance()) ads->HideAllBanners();
  Report("Show");
}

// At shutdown the facade may already be gone; a popup that never started has nothing to undo
// and must not bring back banners from a hold-back it did not make.
void NoInternetPanel::OnDestroy() {
  if (!shown) return;
  PauseBackground(false);
  if (const auto ads = AdsManager::Instance()) ads->ResumeAllBanners();
  Report("Hide");
}

// Back to exactly 1, not to what it was: a game paused before the popup runs on after it.
void NoInternetPanel::PauseBackground(bool pause) const {
  if (PauseTimeScale) engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
  if (MuteAudioListner) engine::AudioListener::SetPause(pause);
}

void NoInternetPanel::Panel_RetryBtn() {
  if (AdConstants::InternetAvailable()) {
    if (InternetPanelManager* manager = Manager.Get()) manager->Hide(true);
    return;
  }
  if (engine::ToString(engine::Device::Language()) == "English") {
    MobileToast::Show(NoConnection, false);
    return;
  }
  try {
    OpenWifiPicker();
  } catch (const std::exception&) {
    MobileToast::Show(NoConnection, false);
  }
}

void NoInternetPanel::OpenWifiPicker() {
  const auto activity = sdk::android::Player::currentActivity();
  sdk::android::Intent intent;
  intent.setAction(sdk::android::WifiManager::ACTION_PICK_WIFI_NETWORK());
  activity.value().startActivity(intent);
}

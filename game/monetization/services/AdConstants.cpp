/*
 * Keeps two persistent integer flags in the settings store, tells whether a network is there, and
 * maps an advert format to a sample unit id. A flag counts as set when its stored value is exactly
 * 1, so an absent key reads as not set. Both setters go through StoreForGood, which writes and
 * flushes in one step.
 */
#include "game/monetization/services/AdConstants.hpp"

#include "engine/platform/Device.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/monetization/services/MobileToast.hpp"

namespace {

// These strings are the stored keys: after a rename, existing installs would read as not accepted.
constexpr const char* PrivacyPolicyKey = "PrivacyPolicy";
constexpr const char* UseLogsKey = "UseLogs";

void StoreForGood(const char* key) {
  engine::Prefs::SetInt(key, 1);
  engine::Prefs::Save();
}

} // namespace

bool AdConstants::InternetAvailable() {
  return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdConstants::PolicyAccepted() { return engine::Prefs::GetInt(PrivacyPolicyKey, 0) == 1; }

// The engine has no editor mode, so the stored switch alone decides.
bool AdConstants::UseLogs() { return engine::Prefs::GetInt(UseLogsKey, 0) == 1; }

void AdConstants::AcceptPolicy() { StoreForGood(PrivacyPolicyKey); }

void AdConstants::EnableLogs() {
  MobileToast::Show("Logs Enabled", false);
  StoreForGood(UseLogsKey);
}

// Banner and MREC share one unit. The return after the switch covers a value cast from outside the
// enum.
std::optional<std::string> AdConstants::GetAdmobTestID(AdFormat format) {
  switch (format) {
  case AdFormat::Banner:
  case AdFormat::MREC:
    return "ca-app-pub-3940256099942544/6300978111";
  case AdFormat::Interstitial:
    return "ca-app-pub-3940256099942544/1033173712";
  case AdFormat::Rewarded:
    return "ca-app-pub-3940256099942544/5224354917";
  case AdFormat::AppOpen:
    return "ca-app-pub-3940256099942544/9257395921";
  case AdFormat::NativeAd:
    return "ca-app-pub-3940256099942544/2247696110";
  case AdFormat::RewardedInt:
  case AdFormat::Collapsible:
    return std::nullopt;
  }
  return std::nullopt;
}

#include "game/monetization/ads/FetchAdsRemoteSettings.hpp"

#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "game/monetization/ads/AdsManager.hpp"

#include <cstddef>
#include <fmt/format.h>

namespace {

constexpr const char* AdsSettingsKey = "AdsSettings";

// The length a UTF-16 string of the same text would have: code points outside the basic plane
// take two units.
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char byte : text) {
    // Counts the bytes that start a code point and skips UTF-8 continuation bytes (10xxxxxx). A
    // lead byte from 0xF0 up starts a four-byte sequence and adds a second unit: C3 A9 gives 1, F0
    // 9F 98 80 gives 2.
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

template <class Attributes> engine::Json AsJson(const Attributes& attributes) {
  engine::Json json;
  engine::Codec<Attributes>::Write(attributes, json, engine::WriteContext{});
  return json;
}

} // namespace

void FetchAdsRemoteSettings::Initialize() {
  hasInitialized = true;
  auto& service = sdk::remoteconfig::Service();
  // The notice may outlive a component that never woke (and so never unsubscribes).
  subscription = service.SubscribeFetchCompleted(
      [self = engine::Ref<FetchAdsRemoteSettings>(this)](const auto& response) {
        if (auto* fetcher = self.Get()) fetcher->OnFetchCompleted(response);
      });
  // Comes after the subscription, so the answer cannot arrive before its handler exists.
  service.FetchConfigs(AsJson(userAttributes{}), AsJson(appAttributes{}));
}

void FetchAdsRemoteSettings::OnFetchCompleted(const sdk::remoteconfig::ConfigResponse& response) {
  if (response.requestStatus != sdk::remoteconfig::ConfigRequestStatus::Success) return;
  ParseData(sdk::remoteconfig::Service().GetJson(AdsSettingsKey, "{}"));
}

void FetchAdsRemoteSettings::ParseData(const std::string& data) {
  if (Utf16Length(data) <= 2) return;
  AdsRemoteSettings settings;
  const auto result = engine::JsonRecord::Read(data, settings);
  if (!result.ok()) {
    engine::Log::Warning(std::string(AdsSettingsKey) + " does not parse (" + result.error +
                         "), the settings stay as they are: " + data);
    return;
  }
  // No interval can be negative; zero or a long one may be the owner's choice and stands.
  const int previous = AdsManager::RemoteSettings().NextInterstitialDelay;
  if (settings.NextInterstitialDelay < 0) {
    engine::Log::Warning(fmt::format("{} NextInterstitialDelay {} is negative; the delay stays {}",
                                     AdsSettingsKey, settings.NextInterstitialDelay, previous));
    settings.NextInterstitialDelay = previous;
  }
  AdsManager::SetRemoteSettings(settings);
}

void FetchAdsRemoteSettings::OnDestroy() {
  if (hasInitialized) sdk::remoteconfig::Service().UnsubscribeFetchCompleted(subscription);
}

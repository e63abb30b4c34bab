#pragma once
#include "engine/core/TypeRegistry.hpp"

#include <cstdint>

// The advert and mode-unlock settings that can change remotely without a new build. Its JSON
// text (compact, members in this order) is both the stored copy and the remote value.
struct AdsRemoteSettings {
  static void Describe(engine::TypeInfo<AdsRemoteSettings>& t) {
    t.Field("ShowInternetPopup", &AdsRemoteSettings::ShowInternetPopup)
        .Field("ShowMediationOn2GB", &AdsRemoteSettings::ShowMediationOn2GB)
        .Field("NextInterstitialDelay", &AdsRemoteSettings::NextInterstitialDelay)
        .Field("CareerLevelsToPlay", &AdsRemoteSettings::CareerLevelsToPlay)
        .Field("SnowLevelsToPlay", &AdsRemoteSettings::SnowLevelsToPlay);
  }

  bool ShowInternetPopup = true;           // the no-internet popup may show while offline
  bool ShowMediationOn2GB = true;          // start the mediation network on devices of <= 2048 MB
  std::int32_t NextInterstitialDelay = 10; // seconds of pacing after each full-screen show
  std::int32_t CareerLevelsToPlay = 3;     // the 1-based Career level whose completion opens Snow
  std::int32_t SnowLevelsToPlay = 3;       // the 1-based Snow level whose completion opens Free

  bool operator==(const AdsRemoteSettings&) const = default;
};

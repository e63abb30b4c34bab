#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/ads/AdsRemoteSettings.hpp"
#include "game/monetization/ads/FetchAdsRemoteSettings.hpp"

void RegisterMonetizationAdsTypes() {
  engine::RegisterType<AdsRemoteSettings>("AdsRemoteSettings");
  engine::RegisterType<FetchAdsRemoteSettings>("FetchAdsRemoteSettings");
}

/*
 * Enters the advert components and the settings record in the type registry, then assigns three
 * functions on the consent facade. Through these, a call made on the consent side reaches the
 * advert manager without that side having to name it.
 */
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/ads/AdNetworkAdmob.hpp"
#include "game/monetization/ads/AdNetworkAppLovin.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/AdsRemoteSettings.hpp"
#include "game/monetization/ads/EventSystemEnabler.hpp"
#include "game/monetization/ads/FetchAdsRemoteSettings.hpp"
#include "game/monetization/ads/GadsmeInit.hpp"
#include "game/monetization/ads/RewardedAdAdapter.hpp"
#include "game/monetization/ads/TestAds.hpp"
#include "game/monetization/consent/ConsentFacade.hpp"

// A repeated call assigns the same three functions again, so the consent hooks do not pile up.
void RegisterMonetizationAdsTypes() {
  engine::RegisterType<AdsRemoteSettings>("AdsRemoteSettings");
  engine::RegisterType<FetchAdsRemoteSettings>("FetchAdsRemoteSettings");
  engine::RegisterType<AdsManager>("AdsManager");
  engine::RegisterType<AdNetworkAppLovin>("AdNetworkAppLovin");
  engine::RegisterType<AdNetworkAdmob>("AdNetworkAdmob");
  engine::RegisterType<GadsmeInit>("GadsmeInit");
  engine::RegisterType<TestAds>("TestAds");
  engine::RegisterType<RewardedAdAdapter>("RewardedAdAdapter");
  engine::RegisterType<EventSystemEnabler>("EventSystemEnabler");
  // Consent reaches the facade through these.
  ConsentFacade::ConsentSettings = []() -> AdmobConsentController* {
    // Looked up at each call, not captured, so the function can be assigned before a manager
    // exists and follows one that is replaced.
    const auto ads = AdsManager::Instance();
    return ads ? ads->ConsentSettings.Get() : nullptr;
  };
  ConsentFacade::SetAppOpenAutoShow = [](bool value) {
    // With no manager the value is dropped here, not kept for a later one.
    if (const auto ads = AdsManager::Instance()) ads->SetAppOpenAutoShow(value);
  };
  ConsentFacade::ApplyConsentSettings = [] { AdsManager::ApplyConsentSettings(); };
}

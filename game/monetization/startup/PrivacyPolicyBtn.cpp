/*
 * Hands the button press to the advert facade, or logs an error when there is none.
 */
#include "game/monetization/startup/PrivacyPolicyBtn.hpp"

#include "engine/core/Log.hpp"
#include "game/monetization/ads/AdsManager.hpp"

void PrivacyPolicyBtn::VisitWebsite() {
  const auto ads = AdsManager::Instance();
  if (!ads) return engine::Log::Error("PrivacyPolicyBtn: there is no advert facade", this);
  ads->VisitPrivacyPolicy();
}

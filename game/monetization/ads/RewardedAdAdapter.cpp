/*
 * Requests the advert with a reward callback bound to this component, which raises its event.
 */
#include "game/monetization/ads/RewardedAdAdapter.hpp"

#include "game/monetization/ads/AdsManager.hpp"

void RewardedAdAdapter::CallRewardedAd() {
  AdsManager::Instance()->ShowRewarded(
      AdsManager::RewardFor(*this, [](RewardedAdAdapter& self) { self.OnRewardComplete.Invoke(); }),
      PlacementName);
}

#pragma once
#include "game/monetization/ads/AdNetworkBase.hpp"
#include "game/monetization/ads/ServiceHandlers.hpp"
#include "game/monetization/services/AdFormat.hpp"
#include "sdk/admob/MobileAds.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The adapter of the second advert network (AdMob): the adaptive banner the facade falls back on,
// the MREC only this network serves, interstitial and rewarded adverts as the second choice, and
// the app-state notifications that bring app-open adverts. Every request carries the player's
// personalisation choice, read anew each time. A failed load is never retried by the adapter: a
// format loads again when its advert closes or when a readiness check asks for a load. Every
// service event is handed to the main thread; all fields live there.
class AdNetworkAdmob : public AdNetworkBase {
public:
  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial() override;
  void ShowRewardedAd() override;

  // Before the start only the wish is kept; the start then requests the banner.
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  // Before the start it does nothing and remembers nothing.
  void ShowMREC() override;
  void HideMREC() override;
  void DestroyMREC() override;

  void RequestRewardedAd();
  // "npa" is "0" with consent to personalised adverts and "1" without.
  sdk::admob::AdRequest CreateAdRequest();

protected:
  void OnDestroy() override;

private:
  using Unsubscribe = ServiceHandlers::Unsubscribe;

  void SetConfigurations();
  void AssignIDs();
  void OnInitialized();
  void RequestBanner();
  void RequestMREC();
  void RequestInterstitial();
  std::shared_ptr<sdk::admob::BannerView>
  MakeView(const std::string& adUnit, sdk::admob::AdSize size, int position,
           void (AdNetworkAdmob::*onLoaded)(), void (AdNetworkAdmob::*onFailed)(), AdFormat format);
  void OnBannerLoaded();
  void OnBannerFailed();
  void OnMrecLoaded();
  void OnMrecFailed();
  void OnInterstitialLoaded(std::shared_ptr<sdk::admob::InterstitialAd> ad);
  void OnRewardedLoaded(std::shared_ptr<sdk::admob::RewardedAd> ad);
  // The full-screen advert on screen, of one format, and what it has paid and reported: each at
  // most once, and only for an advert that was shown. No request destroys it.
  struct Showing {
    std::shared_ptr<sdk::admob::FullScreenAd> ad;
    bool impression = false;
    bool paid = false;
    bool rewarded = false;
  };
  Showing* ShowingOf(const sdk::admob::FullScreenAd* ad);
  // Takes the ad out of its slot, so a load started while it is on screen leaves it alone.
  template <class Ad> std::shared_ptr<Ad> TakeForShow(std::shared_ptr<Ad>& slot, Showing& showing);
  void SubscribeFullScreen(sdk::admob::FullScreenAd& ad, AdFormat format);
  void OnImpression(const sdk::admob::FullScreenAd* ad);
  void OnPaid(const sdk::admob::FullScreenAd* ad, AdFormat format,
              const sdk::admob::AdValue& value);
  void OnReward(const sdk::admob::FullScreenAd* ad);
  // Closed, or failed to display: the advert is gone and its format loads again. Only a closed
  // interstitial pays a pending reward; a failed display drops it.
  void OnShowEnded(const sdk::admob::FullScreenAd* ad, bool closed);
  // Revenue, with the adapter's unit of the format as it stands when the report is made.
  void ReportRevenue(AdFormat format, const sdk::admob::AdValue& value) const;

  std::shared_ptr<sdk::admob::BannerView> bannerView;
  std::shared_ptr<sdk::admob::BannerView> mrecView;
  std::shared_ptr<sdk::admob::InterstitialAd> interstitialAd;
  std::shared_ptr<sdk::admob::RewardedAd> rewardedAd;
  Showing showingInterstitial;
  Showing showingRewarded;
  bool BannerStatus = false;
  std::string bannerAdUnit;
  std::string mrecAdUnit;
  std::string interAdUnitId;
  std::string rewardAdUnitId;

  std::vector<Unsubscribe> serviceSubscriptions;
};

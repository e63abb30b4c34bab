#pragma once
#include "game/monetization/ads/AdNetworkBase.hpp"
#include "game/monetization/services/AdFormat.hpp"
#include "sdk/ServiceEvent.hpp"
#include "sdk/applovin/MaxEvents.hpp"
#include "sdk/applovin/MaxTypes.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk::applovin {
class MaxSdkService;
}

// The adapter of the mediation network (AppLovin MAX): its banner, interstitial, rewarded and
// app-open adverts. The facade starts it once and asks it for readiness before every show; a
// failed interstitial or rewarded load is retried once, two seconds of game time later, and the
// retry is armed again only when a readiness check finds an advert ready. Every service event
// reaches the main thread through the dispatcher, except four handlers that act on the service
// thread: the two load failures, the app-open load and the app-open display.
class AdNetworkAppLovin : public AdNetworkBase {
  // What the service-thread handlers touch. Shared with them, so that a handler still running
  // while the adapter is destroyed touches nothing freed.
  struct ThreadFlags {
    std::atomic<bool> reqInterstitialOnFail{true};
    std::atomic<bool> reqRewardedOnFail{true};
    std::atomic<bool> ShowAppOpenOnLoad{false};
    std::atomic<bool> m_IsShowingAppOpenAd{false};
    std::atomic<sdk::EventSubscription> appOpenLoadedSubscription{0};
  };
  std::shared_ptr<ThreadFlags> flags = std::make_shared<ThreadFlags>();

public:
  // Show the next app-open advert as soon as it has loaded, once, without the facade's hold-back.
  // Written by AdsManager::SetAppOpenAutoShow; cleared by the load that it shows.
  std::atomic<bool>& ShowAppOpenOnLoad = flags->ShowAppOpenOnLoad;

  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial() override;
  void ShowRewardedAd() override;

  // When the banner exists: whether it has loaded. Otherwise, once started, creates it (its load
  // follows) and returns false.
  bool HasBanner();
  // Creates the banner once, at the facade's position, width and colour.
  void InitializeBannerAds();
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  // Shows a ready app-open advert, hiding the banners first, or asks for one.
  void ShowAppOpen();

protected:
  void OnDisable() override;
  void OnDestroy() override;

private:
  using Unsubscribe = std::function<void()>;
  using InfoHandler = std::function<void(const std::string&, const sdk::applovin::AdInfo&)>;
  using ErrorHandler = std::function<void(const std::string&, const sdk::applovin::ErrorInfo&)>;

  void AssignIDs(std::vector<std::string>& adUnits);
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOpenAd();
  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestAppOpenAd();

  void OnBannerLoaded();
  void OnBannerLoadFailed();
  void OnInterstitialHidden();
  void OnRewardedHidden();
  void OnAppOpenHidden();

  // The advert of a full-screen format between its display and its close: it reports its
  // revenue and pays its reward at most once, and an event outside that span does nothing.
  struct Showing {
    bool displayed = false;
    bool paid = false;
    bool rewarded = false;
  };
  void SubscribeFullscreen(sdk::applovin::FullscreenEvents& events,
                           void (AdNetworkAppLovin::*onHidden)(),
                           std::atomic<bool> ThreadFlags::*retry,
                           void (AdNetworkAppLovin::*request)(), AdFormat format,
                           Showing AdNetworkAppLovin::*showing);
  void OnRewardReceived();
  // A failed display earned nothing: the pending reward is dropped and the format loads again.
  void OnDisplayFailed(Showing AdNetworkAppLovin::*showing, void (AdNetworkAppLovin::*request)());
  bool HasFullscreen(bool (sdk::applovin::MaxSdkService::*isReady)(const std::string&),
                     const std::string& adUnitId, std::atomic<bool>& retry,
                     void (AdNetworkAppLovin::*request)(), bool doRequest);
  InfoHandler Revenue(AdFormat format);
  ErrorHandler RetryOnFail(std::atomic<bool> ThreadFlags::*retry,
                           void (AdNetworkAppLovin::*request)());

  std::string BannerID;
  std::string InterstitialID;
  std::string RewardedID;
  std::string AppopenID;
  bool bannerCreated = false;
  bool bannerLoaded = false;
  std::uint64_t bannerGeneration = 0; // one more for each banner created or destroyed
  Showing interstitialShowing;
  Showing rewardedShowing;

  std::vector<Unsubscribe> sdkSubscriptions;
  std::vector<Unsubscribe> bannerSubscriptions;
  std::vector<Unsubscribe> adSubscriptions;
};

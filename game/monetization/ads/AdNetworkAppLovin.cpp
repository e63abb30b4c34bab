/*
 * Serves banner, interstitial, rewarded and app-open adverts through AppLovin's MAX service.
 * Initialize subscribes to the start report and then starts the service; that report subscribes
 * the handlers of the formats and starts their first loads. Interstitial and rewarded adverts
 * share one cycle of readiness check, show, displayed, hidden and next load, with a Showing record
 * per format deciding which events count. Handlers that touch the adapter's own fields run on the
 * main thread, while the retry and app-open flags in `flags` are also read and written on the
 * service thread. Subscriptions are kept in three lists because the banner's end earlier than the
 * others.
 */
#include "game/monetization/ads/AdNetworkAppLovin.hpp"

#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/ServiceHandlers.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "sdk/applovin/MaxSdk.hpp"

namespace {

using sdk::applovin::AdInfo;
using sdk::applovin::ErrorInfo;
using ServiceHandlers::OnMainThread;
using ServiceHandlers::Subscribe;
using ServiceHandlers::UnsubscribeAll;

constexpr float FirstRewardedLoadDelay = 5.0f; // game seconds after the start
constexpr float RetryDelay = 2.0f;             // game seconds after a failed load
constexpr float HalfBannerWidth = 320;

sdk::applovin::MaxSdkService& Max() { return sdk::applovin::Service(); }

sdk::applovin::Color ToMax(const engine::Color& color) {
  return {color.r, color.g, color.b, color.a};
}

} // namespace

// --- Start -------------------------------------------------------------------------------------

void AdNetworkAppLovin::Initialize() {
  MonetizationLogger::Log("Initializing Applovin...");
  const auto ads = AdsManager::Instance();
  auto& max = Max();
  // An advertising id is registered only in test mode, and only when the platform gives one;
  // without it the start goes on unchanged.
  if (ads->TestAds)
    if (auto advertisingId = AdsManager::GetAdvertisingID())
      max.SetTestDeviceAdvertisingIds({*advertisingId});
  // Subscribed before InitializeSdk is called, so a start reported quickly still finds its
  // handler.
  sdkSubscriptions.push_back(Subscribe(
      max.Events().OnSdkInitialized,
      OnMainThread(*this, [](AdNetworkAppLovin& self, const auto&) { self.OnSdkInitialized(); })));
  std::vector<std::string> adUnits;
  AssignIDs(adUnits);
  max.SetVerboseLogging(AdConstants::UseLogs());
  max.SetIsAgeRestrictedUser(ads->IsForFamily);
  max.SetSdkKey(ads->MaxSDKKey);
  max.InitializeSdk(adUnits);
}

// Fills the adapter's ids, which the later calls use, and the list handed to InitializeSdk. The
// list is replaced, not extended, and an id left empty in the facade goes into it as it is.
void AdNetworkAppLovin::AssignIDs(std::vector<std::string>& adUnits) {
  const auto ads = AdsManager::Instance();
  InterstitialID = ads->MaxInterstitial;
  RewardedID = ads->MaxRewarded;
  BannerID = ads->MaxBanner;
  AppopenID = ads->MaxAppopen;
  adUnits = {InterstitialID, RewardedID, BannerID, AppopenID};
}

// The service's configuration is not read: a start reported at all counts as a start. A second
// report would subscribe every advert handler again and count each impression twice.
void AdNetworkAppLovin::OnSdkInitialized() {
  if (isInitialized) return;
  isInitialized = true;
  InitializeRewardedAds();
  // The rewarded handlers are in place by now, but the first load waits, while banner and
  // interstitial load at once. A HasRewarded call that may request can start a load before the
  // five seconds are over.
  Invoke([this] { RequestRewardedAd(); }, FirstRewardedLoadDelay);
  InitializeBannerAds();
  InitializeInterstitialAds();
  // In an app for families the app-open format gets neither handlers nor a first load, although
  // its id was in the list given to InitializeSdk.
  if (!AdsManager::Instance()->IsForFamily) InitializeAppOpenAd();
}

void AdNetworkAppLovin::OnDisable() {
  // Before the start report the subscription stays, because without it the report would find no
  // handler and the adapter would never start.
  if (isInitialized) UnsubscribeAll(sdkSubscriptions);
}

void AdNetworkAppLovin::OnDestroy() {
  UnsubscribeAll(sdkSubscriptions);
  UnsubscribeAll(bannerSubscriptions);
  UnsubscribeAll(adSubscriptions);
}

// --- Handlers ----------------------------------------------------------------------------------

AdNetworkAppLovin::InfoHandler AdNetworkAppLovin::Revenue(AdFormat format) {
  // Used for banner and app-open adverts. Every notice is reported, with no once-per-display check
  // such as the full-screen formats have: a refreshing banner can earn many times.
  return OnMainThread(*this, [format](AdNetworkAppLovin&, const std::string&, const AdInfo& info) {
    AnalyticsManager::ReportRevenue_Applovin(info, format);
  });
}

// Runs on the service thread: tests and clears the retry flag there, so a failure streak gets
// exactly one retry however many failures arrive at once.
AdNetworkAppLovin::ErrorHandler
AdNetworkAppLovin::RetryOnFail(std::atomic<bool> ThreadFlags::*retry,
                               void (AdNetworkAppLovin::*request)()) {
  // The flag is armed in HasFullscreen when an advert is found ready. Example: armed, a load
  // fails, exchange answers true and leaves false, and one request follows two seconds later; if
  // that fails too, exchange answers false and nothing more is scheduled until an advert has been
  // ready again. The handler works on its own copy of `flags`, so the service thread need not
  // touch the adapter.
  return [flags = flags, retry, target = engine::Ref<AdNetworkAppLovin>(this),
          request](const std::string&, const ErrorInfo&) {
    if (!((*flags).*retry).exchange(false)) return;
    // Invoke belongs to the main thread, and the adapter may be gone by the time the action runs,
    // so it is looked up there.
    ThreadDispatcher::Enqueue([target, request] {
      if (AdNetworkAppLovin* self = target.Get())
        self->Invoke([self, request] { (self->*request)(); }, RetryDelay);
    });
  };
}

// --- Banner ------------------------------------------------------------------------------------

bool AdNetworkAppLovin::HasBanner() {
  // A check after DestroyBanner creates a new banner and answers false; later checks answer true
  // once its load has been reported.
  if (bannerCreated) return bannerLoaded;
  if (isInitialized) InitializeBannerAds();
  return false;
}

void AdNetworkAppLovin::InitializeBannerAds() {
  if (bannerCreated) return;
  const auto ads = AdsManager::Instance();
  auto& events = Max().Events().Banner;
  // Subscribed before the banner exists: its first load may end on the service thread before
  // the creating call returns.
  // A notice posted before the banner was destroyed belongs to that banner, not to the next.
  const std::uint64_t banner = ++bannerGeneration;
  bannerSubscriptions.push_back(Subscribe(
      events.OnAdLoadFailed,
      OnMainThread(*this, [banner](AdNetworkAppLovin& self, const std::string&, const ErrorInfo&) {
        if (banner == self.bannerGeneration) self.OnBannerLoadFailed();
      })));
  bannerSubscriptions.push_back(Subscribe(
      events.OnAdLoaded,
      OnMainThread(*this, [banner](AdNetworkAppLovin& self, const std::string&, const AdInfo&) {
        if (banner == self.bannerGeneration) self.OnBannerLoaded();
      })));
  bannerSubscriptions.push_back(Subscribe(events.OnAdRevenuePaid, Revenue(AdFormat::Banner)));
  auto& max = Max();
  max.CreateBanner(BannerID, ads->MaxBannerPos());
  max.StartBannerAutoRefresh(BannerID);
  max.SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
  max.SetBannerBackgroundColor(BannerID, ToMax(ads->BannerBgColor));
  bannerCreated = true;
  // A full banner keeps the service's adaptive full width.
  if (ads->BannerSize == AdsManager::BannerWidth::Half)
    max.SetBannerWidth(BannerID, HalfBannerWidth);
}

void AdNetworkAppLovin::OnBannerLoaded() {
  // Set before the route runs, so a HasBanner call made from the route already gets the new
  // answer. Without a route only the flag changes.
  bannerLoaded = true;
  if (const auto& route = AdsManager::Instance()->OnMaxBannerLoaded()) route();
}

void AdNetworkAppLovin::OnBannerLoadFailed() {
  // This also follows an earlier success: if a refresh fails, HasBanner answers false until the
  // next load arrives.
  bannerLoaded = false;
  if (const auto& route = AdsManager::Instance()->OnMaxBannerFailed()) route();
}

void AdNetworkAppLovin::ShowBanner() { Max().ShowBanner(BannerID); }

void AdNetworkAppLovin::HideBanner() {
  if (isInitialized && bannerCreated) Max().HideBanner(BannerID);
}

void AdNetworkAppLovin::DestroyBanner() {
  if (!isInitialized) return;
  bannerLoaded = false;
  if (!bannerCreated) return;
  bannerCreated = false;
  // Makes notices already queued for this banner stale. Example: created as number 5, destroyed
  // makes it 6, the next creation 7; a queued notice carrying 5 matches neither and is dropped.
  // Unsubscribing alone would not stop it.
  ++bannerGeneration;
  UnsubscribeAll(bannerSubscriptions);
  Max().DestroyBanner(BannerID);
}

// --- Interstitial and rewarded -----------------------------------------------------------------

void AdNetworkAppLovin::InitializeInterstitialAds() {
  // The handlers come before the request, so a failure of the very first load can already reach
  // the retry.
  SubscribeFullscreen(Max().Events().Interstitial, &AdNetworkAppLovin::OnInterstitialHidden,
                      &ThreadFlags::reqInterstitialOnFail, &AdNetworkAppLovin::RequestInterstitial,
                      AdFormat::Interstitial, &AdNetworkAppLovin::interstitialShowing);
  RequestInterstitial();
}

// Only subscribes; OnSdkInitialized schedules the first load. The reward event is added here
// because the interstitial has none.
void AdNetworkAppLovin::InitializeRewardedAds() {
  auto& events = Max().Events().Rewarded;
  SubscribeFullscreen(events, &AdNetworkAppLovin::OnRewardedHidden, &ThreadFlags::reqRewardedOnFail,
                      &AdNetworkAppLovin::RequestRewardedAd, AdFormat::Rewarded,
                      &AdNetworkAppLovin::rewardedShowing);
  adSubscriptions.push_back(Subscribe(
      events.OnAdReceivedReward, OnMainThread(*this, [](AdNetworkAppLovin& self, const auto&...) {
        self.OnRewardReceived();
      })));
}

// The member pointers pick the format's record, retry flag, request and close action, so both
// full-screen formats follow the same rules.
void AdNetworkAppLovin::SubscribeFullscreen(sdk::applovin::FullscreenEvents& events,
                                            void (AdNetworkAppLovin::*onHidden)(),
                                            std::atomic<bool> ThreadFlags::*retry,
                                            void (AdNetworkAppLovin::*request)(), AdFormat format,
                                            Showing AdNetworkAppLovin::*showing) {
  adSubscriptions.push_back(Subscribe(
      events.OnAdDisplayed, OnMainThread(*this, [showing](AdNetworkAppLovin& self, const auto&...) {
        // A fresh record for each display, so what the previous advert paid or rewarded does not
        // block this one.
        self.*showing = Showing{true};
      })));
  adSubscriptions.push_back(
      Subscribe(events.OnAdHidden,
                OnMainThread(*this, [onHidden, showing](AdNetworkAppLovin& self, const auto&...) {
                  // A close without a display before it, or a second close, is ignored; otherwise
                  // it would report a placement and start a load again. The record is cleared
                  // before the close action, so it is clean even if that action throws.
                  if (!(self.*showing).displayed) return;
                  self.*showing = Showing{};
                  (self.*onHidden)();
                })));
  adSubscriptions.push_back(
      Subscribe(events.OnAdDisplayFailed,
                OnMainThread(*this, [showing, request](AdNetworkAppLovin& self, const auto&...) {
                  // Not tested against the record, since a refused advert need not have been
                  // reported as displayed.
                  self.OnDisplayFailed(showing, request);
                })));
  adSubscriptions.push_back(Subscribe(events.OnAdLoadFailed, RetryOnFail(retry, request)));
  adSubscriptions.push_back(
      Subscribe(events.OnAdRevenuePaid,
                OnMainThread(*this, [format, showing](AdNetworkAppLovin& self, const std::string&,
                                                      const AdInfo& info) {
                  Showing& shown = self.*showing;
                  // Counts once per display, and only between the displayed and the hidden notice.
                  if (!shown.displayed || shown.paid) return;
                  shown.paid = true;
                  AnalyticsManager::ReportRevenue_Applovin(info, format);
                })));
}

void AdNetworkAppLovin::OnRewardReceived() {
  // A repeated reward notice, or one outside a display, pays nothing.
  if (!rewardedShowing.displayed || rewardedShowing.rewarded) return;
  rewardedShowing.rewarded = true;
  AdsManager::Instance()->InvokeReward();
}

void AdNetworkAppLovin::OnDisplayFailed(Showing AdNetworkAppLovin::*showing,
                                        void (AdNetworkAppLovin::*request)()) {
  this->*showing = Showing{};
  // Nothing was watched, so the pending reward is dropped, not paid; the format then loads again
  // at once.
  AdsManager::Instance()->DropPendingReward();
  (this->*request)();
}

bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
  return HasFullscreen(&sdk::applovin::MaxSdkService::IsInterstitialReady, InterstitialID,
                       flags->reqInterstitialOnFail, &AdNetworkAppLovin::RequestInterstitial,
                       doRequest);
}

bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
  return HasFullscreen(&sdk::applovin::MaxSdkService::IsRewardedAdReady, RewardedID,
                       flags->reqRewardedOnFail, &AdNetworkAppLovin::RequestRewardedAd, doRequest);
}

// A request starts on every check that finds nothing ready, also while a load is running.
bool AdNetworkAppLovin::HasFullscreen(
    bool (sdk::applovin::MaxSdkService::*isReady)(const std::string&), const std::string& adUnitId,
    std::atomic<bool>& retry, void (AdNetworkAppLovin::*request)(), bool doRequest) {
  // Before the start the answer is false and no load is requested, even with doRequest set.
  if (!isInitialized) return false;
  if ((Max().*isReady)(adUnitId)) {
    // Arms the single retry for the next failed load; see RetryOnFail.
    retry = true;
    return true;
  }
  if (doRequest) (this->*request)();
  return false;
}

void AdNetworkAppLovin::ShowInterstitial() { Max().ShowInterstitial(InterstitialID); }

void AdNetworkAppLovin::ShowRewardedAd() { Max().ShowRewardedAd(RewardedID); }

void AdNetworkAppLovin::RequestInterstitial() { Max().LoadInterstitial(InterstitialID); }

void AdNetworkAppLovin::RequestRewardedAd() { Max().LoadRewardedAd(RewardedID); }

// The format is read before the reward runs: a pending reward makes this a stand-in. The next
// load starts before the reward, so a reward action that throws cannot stop it.
void AdNetworkAppLovin::OnInterstitialHidden() {
  const auto ads = AdsManager::Instance();
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Applovin, ads->InterstitialType());
  RequestInterstitial();
  // An interstitial has no reward event, so its close is the moment a pending reward is paid.
  ads->InvokeReward();
}

// Closing a rewarded advert pays nothing: the reward has its own event.
void AdNetworkAppLovin::OnRewardedHidden() {
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Applovin, AdFormat::Rewarded);
  RequestRewardedAd();
}

// --- App-open ----------------------------------------------------------------------------------

void AdNetworkAppLovin::InitializeAppOpenAd() {
  auto& events = Max().Events().AppOpen;
  // On the service thread: shows the first load after arming, once for the run.
  const sdk::EventSubscription loaded =
      events.OnAdLoaded.Subscribe([flags = flags, target = engine::Ref<AdNetworkAppLovin>(this)](
                                      const std::string&, const AdInfo&) {
        // Tests and clears in one step. A load that finds the flag unset leaves the handler
        // subscribed for a later one; the load that finds it set shows the advert and removes the
        // handler.
        if (!flags->ShowAppOpenOnLoad.exchange(false)) return;
        ThreadDispatcher::Enqueue([target] {
          if (AdNetworkAppLovin* self = target.Get()) self->ShowAppOpen();
        });
        // The handler cannot capture its own subscription, which exists only once Subscribe has
        // returned, so it reads it from `flags`.
        Max().Events().AppOpen.OnAdLoaded.Unsubscribe(flags->appOpenLoadedSubscription);
      });
  flags->appOpenLoadedSubscription = loaded;
  // The subscription itself was needed above, so its removal is added by hand for OnDestroy to run
  // with the others.
  adSubscriptions.push_back([&events, loaded] { events.OnAdLoaded.Unsubscribe(loaded); });
  adSubscriptions.push_back(Subscribe(
      events.OnAdHidden, OnMainThread(*this, [](AdNetworkAppLovin& self, const std::string&,
                                                const AdInfo&) { self.OnAppOpenHidden(); })));
  // On the service thread, so that a show asked for meanwhile already sees it.
  adSubscriptions.push_back(
      Subscribe(events.OnAdDisplayed, [flags = flags](const std::string&, const AdInfo&) {
        flags->m_IsShowingAppOpenAd = true;
      }));
  adSubscriptions.push_back(Subscribe(
      events.OnAdDisplayFailed, OnMainThread(*this, [](AdNetworkAppLovin& self, const auto&...) {
        self.OnAppOpenHidden();
      })));
  adSubscriptions.push_back(Subscribe(events.OnAdRevenuePaid, Revenue(AdFormat::AppOpen)));
  // Comes last, so the first load finds all handlers and the stored subscription in place.
  RequestAppOpenAd();
}

void AdNetworkAppLovin::RequestAppOpenAd() { Max().LoadAppOpenAd(AppopenID); }

// The facade's hold-back and its for-families rule apply to its own path; the auto-show path
// comes here directly.
void AdNetworkAppLovin::ShowAppOpen() {
  if (!isInitialized || flags->m_IsShowingAppOpenAd) return;
  auto& max = Max();
  // Not ready means only a load: this call shows nothing, and the advert appears on arrival only
  // if ShowAppOpenOnLoad is set.
  if (!max.IsAppOpenAdReady(AppopenID)) {
    RequestAppOpenAd();
    return;
  }
  // Hidden only once a show is certain to be asked for, because OnAppOpenHidden is what brings the
  // banners back; hiding them before the readiness check would leave them hidden.
  AdsManager::Instance()->HideAllBanners();
  max.ShowAppOpenAd(AppopenID);
}

// Closed, or refused (another advert on screen): the banners held back for it come back.
void AdNetworkAppLovin::OnAppOpenHidden() {
  RequestAppOpenAd();
  // Until this is cleared ShowAppOpen returns at once, without even a load.
  flags->m_IsShowingAppOpenAd = false;
  AdsManager::Instance()->ResumeAllBanners();
}

#include "game/monetization/ads/AdNetworkAdmob.hpp"

#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"

namespace {

using sdk::admob::AdSize;
using sdk::admob::AdValue;
using sdk::admob::BannerView;
using sdk::admob::FullScreenAd;
using sdk::admob::InterstitialAd;
using sdk::admob::RewardedAd;

constexpr int HalfBannerWidth = 320;
constexpr AdSize MrecSize{300, 250};

sdk::admob::MobileAdsService& Admob() { return sdk::admob::Service(); }

// A handler on an object of the service (a view or an advert) that hands the event to the
// adapter on the main thread together with that object, so the adapter can tell whether the
// object is still its current one. The posted action keeps the object alive until it runs.
template <class Object, class Work>
auto OnMainThreadFor(AdNetworkAdmob& adapter, const std::shared_ptr<Object>& object, Work work) {
  return [target = engine::Ref<AdNetworkAdmob>(adapter), weak = std::weak_ptr<Object>(object),
          work](const auto&... args) {
    auto alive = weak.lock();
    if (!alive) return;
    ThreadDispatcher::Enqueue([target, alive, work, ... args = args] {
      if (AdNetworkAdmob* self = target.Get()) work(*self, alive, args...);
    });
  };
}

template <class Ad> void DestroyIfHeld(std::shared_ptr<Ad>& ad) {
  if (ad) ad->Destroy();
}

} // namespace

// --- Start -------------------------------------------------------------------------------------

void AdNetworkAdmob::Initialize() {
  MonetizationLogger::Log("Initializing Admob...");
  auto& admob = Admob();
  admob.SetiOSAppPauseOnBackground(true);
  SetConfigurations();
  admob.SetRaiseAdEventsOnMainThread(false);
  admob.Initialize(
      ServiceHandlers::OnMainThread(*this, [](AdNetworkAdmob& self) { self.OnInitialized(); }));
  // On the service thread: the facade only posts from there.
  serviceSubscriptions.push_back(
      ServiceHandlers::Subscribe(admob.OnAppStateChanged(), [](const sdk::admob::AppState& state) {
        AdsManager::OnAppStateChanged(state == sdk::admob::AppState::Foreground
                                          ? AppState::Foreground
                                          : AppState::Background);
      }));
  if (admob.MainThreadRelayExists()) admob.DestroyMainThreadRelay();
}

// Never left unspecified: an app for children says so, any other says it is not.
void AdNetworkAdmob::SetConfigurations() {
  sdk::admob::RequestConfiguration configuration;
  configuration.UnderAgeOfConsent = AdsManager::Instance()->IsForFamily
                                        ? sdk::admob::TagForUnderAgeOfConsent::True
                                        : sdk::admob::TagForUnderAgeOfConsent::False;
  Admob().SetRequestConfiguration(configuration);
}

sdk::admob::AdRequest AdNetworkAdmob::CreateAdRequest() {
  sdk::admob::AdRequest request;
  request.Extras.emplace("npa",
                         std::string(1, AdmobConsentController::isPersonalized() ? '0' : '1'));
  return request;
}

// A second start report would load everything twice.
void AdNetworkAdmob::OnInitialized() {
  if (isInitialized) return;
  isInitialized = true;
  AssignIDs();
  RequestRewardedAd();
  RequestInterstitial();
  // An MREC wanted before the start waits for the game's next request.
  if (BannerStatus) RequestBanner();
}

// In test mode banner and MREC share the network's one sample banner unit.
void AdNetworkAdmob::AssignIDs() {
  const auto ads = AdsManager::Instance();
  if (ads->TestAds) {
    bannerAdUnit = AdConstants::GetAdmobTestID(AdFormat::Banner).value_or("");
    mrecAdUnit = AdConstants::GetAdmobTestID(AdFormat::MREC).value_or("");
    interAdUnitId = AdConstants::GetAdmobTestID(AdFormat::Interstitial).value_or("");
    rewardAdUnitId = AdConstants::GetAdmobTestID(AdFormat::Rewarded).value_or("");
    return;
  }
  bannerAdUnit = ads->BannerID;
  mrecAdUnit = ads->MrecID;
  interAdUnitId = ads->InterstitialID;
  rewardAdUnitId = ads->RewardedID;
}

// The adapter goes with the facade's object; what it holds of the service goes with it.
void AdNetworkAdmob::OnDestroy() {
  ServiceHandlers::UnsubscribeAll(serviceSubscriptions);
  DestroyIfHeld(bannerView);
  DestroyIfHeld(mrecView);
  DestroyIfHeld(interstitialAd);
  DestroyIfHeld(rewardedAd);
  DestroyIfHeld(showingInterstitial.ad);
  DestroyIfHeld(showingRewarded.ad);
}

// --- Banner and MREC ---------------------------------------------------------------------------

void AdNetworkAdmob::ShowBanner() {
  BannerStatus = true;
  if (!isInitialized) return;
  if (bannerView)
    bannerView->Show();
  else
    RequestBanner();
}

void AdNetworkAdmob::HideBanner() {
  if (bannerView) bannerView->Hide();
  BannerStatus = false;
}

void AdNetworkAdmob::DestroyBanner() {
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  BannerStatus = false;
}

void AdNetworkAdmob::ShowMREC() {
  if (!isInitialized) return;
  if (mrecView)
    mrecView->Show();
  else
    RequestMREC();
}

void AdNetworkAdmob::HideMREC() {
  if (mrecView) mrecView->Hide();
}

void AdNetworkAdmob::DestroyMREC() {
  if (!mrecView) return;
  mrecView->Destroy();
  mrecView.reset();
}

void AdNetworkAdmob::RequestBanner() {
  if (bannerAdUnit.empty()) return;
  const auto ads = AdsManager::Instance();
  const int width =
      ads->BannerSize == AdsManager::BannerWidth::Full ? AdSize::FullWidth : HalfBannerWidth;
  const AdSize size = Admob().AnchoredAdaptiveBannerAdSize(width);
  DestroyIfHeld(bannerView);
  bannerView =
      MakeView(bannerAdUnit, size, static_cast<int>(ads->BannerPos),
               &AdNetworkAdmob::OnBannerLoaded, &AdNetworkAdmob::OnBannerFailed, AdFormat::Banner);
}

void AdNetworkAdmob::RequestMREC() {
  if (mrecAdUnit.empty()) return;
  DestroyIfHeld(mrecView);
  mrecView = MakeView(mrecAdUnit, MrecSize, static_cast<int>(AdsManager::Instance()->MrecPos),
                      &AdNetworkAdmob::OnMrecLoaded, &AdNetworkAdmob::OnMrecFailed, AdFormat::MREC);
}

// A posted event of a view that has been replaced or destroyed meanwhile does nothing, except
// its revenue, which was earned.
std::shared_ptr<BannerView> AdNetworkAdmob::MakeView(const std::string& adUnit, AdSize size,
                                                     int position,
                                                     void (AdNetworkAdmob::*onLoaded)(),
                                                     void (AdNetworkAdmob::*onFailed)(),
                                                     AdFormat format) {
  auto view = BannerView::Create(adUnit, size, static_cast<sdk::admob::AdPosition>(position));
  std::shared_ptr<BannerView> AdNetworkAdmob::*slot =
      format == AdFormat::MREC ? &AdNetworkAdmob::mrecView : &AdNetworkAdmob::bannerView;
  view->OnBannerAdLoaded.Subscribe(OnMainThreadFor(
      *this, view, [slot, onLoaded](AdNetworkAdmob& self, const std::shared_ptr<BannerView>& v) {
        if (self.*slot == v) (self.*onLoaded)();
      }));
  view->OnBannerAdLoadFailed.Subscribe(
      OnMainThreadFor(*this, view,
                      [slot, onFailed](AdNetworkAdmob& self, const std::shared_ptr<BannerView>& v,
                                       const sdk::admob::AdError&) {
                        if (self.*slot == v) (self.*onFailed)();
                      }));
  view->OnAdPaid.Subscribe(
      OnMainThreadFor(*this, view,
                      [format](AdNetworkAdmob& self, const std::shared_ptr<BannerView>&,
                               const AdValue& value) { self.ReportRevenue(format, value); }));
  view->LoadAd(CreateAdRequest());
  return view;
}

// A banner that arrives after the facade stopped wanting it is never seen.
void AdNetworkAdmob::OnBannerLoaded() {
  if (BannerStatus) return;
  bannerView->Hide();
  BannerStatus = false;
}

// The facade still wants the banner; its next show request makes a new one.
void AdNetworkAdmob::OnBannerFailed() { DestroyBanner(); }

void AdNetworkAdmob::OnMrecLoaded() {
  if (!AdsManager::Instance()->MrecStatus) mrecView->Hide();
}

void AdNetworkAdmob::OnMrecFailed() { AdsManager::Instance()->DestroyMREC(); }

// --- Interstitial and rewarded -----------------------------------------------------------------

// While an advert of the format is on screen nothing else of it is ready, and no load starts:
// its close starts the next.
bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
  if (!isInitialized || showingInterstitial.ad) return false;
  if (interstitialAd && interstitialAd->CanShowAd()) return true;
  if (doRequest) RequestInterstitial();
  return false;
}

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
  if (!isInitialized || showingRewarded.ad) return false;
  if (rewardedAd && rewardedAd->CanShowAd()) return true;
  if (doRequest) RequestRewardedAd();
  return false;
}

template <class Ad>
std::shared_ptr<Ad> AdNetworkAdmob::TakeForShow(std::shared_ptr<Ad>& slot, Showing& showing) {
  std::shared_ptr<Ad> ad = std::move(slot);
  showing = Showing{ad};
  return ad;
}

void AdNetworkAdmob::ShowInterstitial() {
  TakeForShow(interstitialAd, showingInterstitial)->Show();
}

void AdNetworkAdmob::ShowRewardedAd() {
  const auto ad = TakeForShow(rewardedAd, showingRewarded);
  ad->Show(OnMainThreadFor(*this, std::shared_ptr<sdk::admob::FullScreenAd>(ad),
                           [](AdNetworkAdmob& self, const std::shared_ptr<FullScreenAd>& shown,
                              const auto&) { self.OnReward(shown.get()); }));
}

// The held advert is destroyed when a new load starts and replaced only by a load that succeeds.
void AdNetworkAdmob::RequestInterstitial() {
  if (interAdUnitId.empty()) return;
  DestroyIfHeld(interstitialAd);
  InterstitialAd::Load(interAdUnitId, CreateAdRequest(),
                       ServiceHandlers::OnMainThread(
                           *this, [](AdNetworkAdmob& self, const auto& ad, const auto& error) {
                             if (!error && ad) self.OnInterstitialLoaded(ad);
                           }));
}

void AdNetworkAdmob::RequestRewardedAd() {
  if (rewardAdUnitId.empty()) return;
  DestroyIfHeld(rewardedAd);
  RewardedAd::Load(rewardAdUnitId, CreateAdRequest(),
                   ServiceHandlers::OnMainThread(
                       *this, [](AdNetworkAdmob& self, const auto& ad, const auto& error) {
                         if (!error && ad) self.OnRewardedLoaded(ad);
                       }));
}

// Two loads may run at once: the advert a later one replaces is destroyed, so its events reach
// nobody.
void AdNetworkAdmob::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad) {
  if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
  interstitialAd = std::move(ad);
  SubscribeFullScreen(*interstitialAd, AdFormat::Interstitial);
}

void AdNetworkAdmob::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad) {
  if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
  rewardedAd = std::move(ad);
  SubscribeFullScreen(*rewardedAd, AdFormat::Rewarded);
}

void AdNetworkAdmob::SubscribeFullScreen(FullScreenAd& ad, AdFormat format) {
  const auto held = ad.shared_from_this();
  ad.OnAdPaid.Subscribe(
      OnMainThreadFor(*this, held,
                      [format](AdNetworkAdmob& self, const std::shared_ptr<FullScreenAd>& shown,
                               const AdValue& value) { self.OnPaid(shown.get(), format, value); }));
  ad.OnAdImpressionRecorded.Subscribe(OnMainThreadFor(
      *this, held, [](AdNetworkAdmob& self, const std::shared_ptr<FullScreenAd>& shown) {
        self.OnImpression(shown.get());
      }));
  ad.OnAdFullScreenContentClosed.Subscribe(OnMainThreadFor(
      *this, held, [](AdNetworkAdmob& self, const std::shared_ptr<FullScreenAd>& shown) {
        self.OnShowEnded(shown.get(), true);
      }));
  ad.OnAdFullScreenContentFailed.Subscribe(
      OnMainThreadFor(*this, held,
                      [](AdNetworkAdmob& self, const std::shared_ptr<FullScreenAd>& shown,
                         const sdk::admob::AdError&) { self.OnShowEnded(shown.get(), false); }));
}

AdNetworkAdmob::Showing* AdNetworkAdmob::ShowingOf(const FullScreenAd* ad) {
  if (!ad) return nullptr;
  if (showingInterstitial.ad.get() == ad) return &showingInterstitial;
  if (showingRewarded.ad.get() == ad) return &showingRewarded;
  return nullptr;
}

// The placement is reported at the impression, with the format the facade reads at that moment.
void AdNetworkAdmob::OnImpression(const FullScreenAd* ad) {
  Showing* showing = ShowingOf(ad);
  if (!showing || showing->impression) return;
  showing->impression = true;
  const AdFormat format =
      showing == &showingRewarded ? AdFormat::Rewarded : AdsManager::Instance()->InterstitialType();
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, format);
}

void AdNetworkAdmob::OnPaid(const FullScreenAd* ad, AdFormat format, const AdValue& value) {
  Showing* showing = ShowingOf(ad);
  if (!showing || showing->paid) return;
  showing->paid = true;
  ReportRevenue(format, value);
}

void AdNetworkAdmob::OnReward(const FullScreenAd* ad) {
  Showing* showing = ShowingOf(ad);
  if (!showing || showing->rewarded) return;
  showing->rewarded = true;
  AdsManager::Instance()->InvokeReward();
}

// The next load starts first, so a reward action that throws cannot stop it. A rewarded advert
// pays on its own event, never at its close.
void AdNetworkAdmob::OnShowEnded(const FullScreenAd* ad, bool closed) {
  Showing* showing = ShowingOf(ad);
  if (!showing) return;
  const bool interstitial = showing == &showingInterstitial;
  showing->ad->Destroy();
  *showing = Showing{};
  if (interstitial)
    RequestInterstitial();
  else
    RequestRewardedAd();
  const auto ads = AdsManager::Instance();
  if (!closed)
    ads->DropPendingReward();
  else if (interstitial)
    ads->InvokeReward();
}

void AdNetworkAdmob::ReportRevenue(AdFormat format, const AdValue& value) const {
  const std::string* unit = &bannerAdUnit;
  if (format == AdFormat::MREC) unit = &mrecAdUnit;
  if (format == AdFormat::Interstitial) unit = &interAdUnitId;
  if (format == AdFormat::Rewarded) unit = &rewardAdUnitId;
  AnalyticsManager::ReportRevenue_Admob({value.Value, value.CurrencyCode}, format, *unit);
}

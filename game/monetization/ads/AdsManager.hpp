#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "game/monetization/ads/AdNetworkAppLovin.hpp"
#include "game/monetization/ads/AdNetworkBase.hpp"
#include "game/monetization/ads/AdPosition.hpp"
#include "game/monetization/ads/AdsRemoteSettings.hpp"
#include "game/monetization/ads/AppState.hpp"
#include "game/monetization/ads/FetchAdsRemoteSettings.hpp"
#include "game/monetization/ads/InternetPanelBase.hpp"
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/services/AdFormat.hpp"
#include "sdk/applovin/MaxTypes.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The one advert facade of the run: the game asks it for banners, MRECs, paced interstitials,
// rewarded adverts with their reward actions and app-open adverts, and never talks to a network
// itself. It keeps what the game wants of the banner and the MREC, routes each request to the
// mediation network first and to the second network after it, and hands a rewarded request's
// action to whichever advert ends up shown. A show request never blocks and never fails
// towards the caller: with nothing ready, or inside the pacing interval, nothing shows and no
// callback of the caller runs. Main thread, except OnAppStateChanged.
class AdsManager : public engine::Behaviour {
public:
  using Action = std::function<void()>;

  enum class BannerWidth {
    Full = 0, // the adaptive full-width banner
    Half = 1, // a banner 320 units wide
  };

  static constexpr const char* Version = "3.0.0";

  // The unit ids and the SDK key are scene data and stay out of the code and the logs.
  static void Describe(engine::TypeInfo<AdsManager>& t) {
    t.Field("SkipFirstAppopen", &AdsManager::SkipFirstAppopen)
        .Field("IsForFamily", &AdsManager::IsForFamily)
        .Field("TestAds", &AdsManager::TestAds)
        .Field("Admob", &AdsManager::Admob)
        .Field("Applovin", &AdsManager::Applovin)
        .Field("ConsentSettings", &AdsManager::ConsentSettings)
        .Field("InternetPanel", &AdsManager::InternetPanel)
        .Field("RemoteConfig", &AdsManager::RemoteConfig)
        .Field("AppID", &AdsManager::AppID)
        .Field("BannerID", &AdsManager::BannerID)
        .Field("MrecID", &AdsManager::MrecID)
        .Field("InterstitialID", &AdsManager::InterstitialID)
        .Field("RewardedID", &AdsManager::RewardedID)
        .Field("MaxSDKKey", &AdsManager::MaxSDKKey)
        .Field("MaxBanner", &AdsManager::MaxBanner)
        .Field("MaxInterstitial", &AdsManager::MaxInterstitial)
        .Field("MaxRewarded", &AdsManager::MaxRewarded)
        .Field("MaxAppopen", &AdsManager::MaxAppopen)
        .Field("BannerBgColor", &AdsManager::BannerBgColor)
        .Field("BannerSize", &AdsManager::BannerSize)
        .Field("BannerPos", &AdsManager::BannerPos)
        .Field("MrecPos", &AdsManager::MrecPos)
        .Field("PrivacyPolicy", &AdsManager::PrivacyPolicy);
  }

  // The live facade: the first one that woke.
  static engine::Ref<AdsManager> Instance() { return instance; }

  // Main thread. The first read of a run loads the copy an earlier run stored under
  // "RemoteValues", or the defaults; readers read it when they need a value and keep no copy.
  static const AdsRemoteSettings& RemoteSettings();
  // Main thread. Replaces the record for the rest of the run and stores it for the next one.
  static void SetRemoteSettings(const AdsRemoteSettings& value);

  // A reward action bound to the component that asks for it: once that component is destroyed
  // the action does nothing.
  template <class T, class F> static Action RewardFor(T& requester, F reward) {
    return [target = engine::Ref<T>(requester), reward = std::move(reward)] {
      if (T* alive = target.Get()) reward(*alive);
    };
  }

  // Banner, from whichever network has one; the mediation network's once it has loaded.
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  // Destroys both networks' banners when the place or width changes; the next ShowBanner builds
  // the new one. Whether the banner is wanted stays as it was.
  void RepositionBanner(AdPosition position, BannerWidth width);
  sdk::applovin::BannerPosition MaxBannerPos() const;
  // Banner routing for the mediation network's loads, installed by MaxShouldInitialize: a
  // loaded mediation banner takes the place of the second network's, a failed one hands it back.
  const Action& OnMaxBannerLoaded() const { return onMaxBannerLoaded; }
  const Action& OnMaxBannerFailed() const { return onMaxBannerFailed; }

  // MREC, always the second network's.
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();
  void RepositionMREC(AdPosition position);

  // Around a full-screen interruption (an app-open advert, the no-internet popup): hides both
  // kinds and brings back what the game wants when it ends. An interruption inside another
  // keeps what was saved first, and what the game asks for meanwhile is what comes back.
  void HideAllBanners();
  void ResumeAllBanners();

  // The game's interstitial: paced; when it is shown it drops any pending reward action.
  void ShowInterstitial(const std::string& placementName);
  // An unpaced interstitial whose closing runs `onReward`.
  void ShowInterstitial(Action onReward, const std::string& placementName);
  void ExtendInterstitialTime();
  void ResetInterstitialTime();
  bool ReadyForNextInterstitial() const;
  bool HasInterstitial() const;
  // RewardedInt while a reward action is pending, else Interstitial.
  AdFormat InterstitialType() const;

  // Tries the mediation rewarded advert, the mediation interstitial, then the second network's
  // rewarded advert. Offline it only shows a toast. With nothing ready the action stays pending
  // until the next interstitial shown drops it or the next rewarded request replaces it.
  void ShowRewarded(Action UserReward, const std::string& placementName);
  // Runs the pending reward action once and drops it.
  void InvokeReward();
  // An advert that failed to display earned nothing: the pending action is dropped unrun.
  void DropPendingReward() { OnRewardComplete = nullptr; }
  bool HasRewarded() const;
  bool HasAnyRewarded() const;

  // Any thread; touches no facade state, only posts. A return to the foreground shows the
  // mediation network's app-open advert once the hold-back has run out.
  static void OnAppStateChanged(AppState state);
  void ExtendAppOpenTime();
  // Arms or disarms the mediation network's show-on-load of app-open adverts. On the first
  // launch of an installation, with SkipFirstAppopen, the first request to arm it is ignored.
  void SetAppOpenAutoShow(bool value);

  // Opens the privacy-policy address; the return from the browser brings no app-open advert.
  void VisitPrivacyPolicy();

  // The device memory in gigabytes, rounded up to a tenth; measured once.
  float Ram();

  // Main thread; once per run (a second call only logs an error). Starts the no-internet watch
  // and the start-up routine: wait for the internet, start the remote settings fetch, gather
  // consent (waiting only until a gathering has ended once on this device), push it, then start
  // the mediation network, analytics and the second network one real-time second apart, and
  // report the consent state and the kit version a second later.
  void Initialize_AdNetworks();
  // Main thread. Pushes the stored consent flags to Adjust, Firebase and the mediation network;
  // the second network reads them with each request.
  static void ApplyConsentSettings();

  // Whether the mediation network may start on this device: not on one of 2048 MB or less
  // unless the remote settings allow it. When it may, installs the banner routing.
  bool MaxShouldInitialize();
  // The device's advertising id; none when the query fails.
  static std::optional<std::string> GetAdvertisingID();

  // Forgets this run's record (tests: a new run).
  static void ResetForTests() { m_Remote.reset(); }

  // "Settings"
  bool SkipFirstAppopen = true;
  bool IsForFamily = false; // both networks and consent are told; no app-open adverts
  bool TestAds = false;
  bool Initialized = false; // set by the first start of the networks
  // "References"
  engine::Ref<AdNetworkBase> Admob;
  engine::Ref<AdNetworkAppLovin> Applovin;
  engine::Ref<AdmobConsentController> ConsentSettings;
  engine::Ref<InternetPanelBase> InternetPanel;
  engine::Ref<FetchAdsRemoteSettings> RemoteConfig;
  // "Admob IDs"; nothing reads AppID.
  std::string AppID;
  std::string BannerID;
  std::string MrecID;
  std::string InterstitialID;
  std::string RewardedID;
  // "AppLovin IDs"
  std::string MaxSDKKey;
  std::string MaxBanner;
  std::string MaxInterstitial;
  std::string MaxRewarded;
  std::string MaxAppopen;
  // "Banner Settings"
  engine::Color BannerBgColor{0, 0, 0, 1};
  BannerWidth BannerSize = BannerWidth::Full;
  AdPosition BannerPos = AdPosition::Bottom;
  AdPosition MrecPos = AdPosition::BottomLeft;
  // "Links"
  std::string PrivacyPolicy;

  bool BannerStatus = false; // the game wants the banner
  bool MrecStatus = false;   // the game wants the MREC

protected:
  void Awake() override;
  void Start() override;

private:
  static AdsRemoteSettings LoadRemoteSettings();
  // The unit ids and the SDK key, never logged: the placeholders of assets/settings/AdIds.json,
  // replaced by AdIds.json in the data folder where a machine has its own.
  void LoadIds();

  engine::Routine Initialize_Routine();
  engine::Routine WaitForInternet(double waitOneSecond);
  engine::Routine Gather_Consent();
  void ReportAnalytics();

  void ServeInterstitial(Action onReward, const std::string& placementName);
  // Each full-screen show holds app-open adverts back and starts a pacing interval.
  void ExtendAdsTime();
  void ShowAppOpen();
  bool isFirstLaunch();

  // The game's wish; while banners are held back it is also what comes back.
  void WantBanner(bool wanted);
  void WantMrec(bool wanted);
  void HideBannerViews();
  void MoveBanner(AdNetworkBase& from, AdNetworkBase& to);

  static inline engine::Ref<AdsManager> instance;
  static inline std::optional<AdsRemoteSettings> m_Remote;

  bool BannerWasActive = false;
  bool MrecWasActive = false;
  bool bannersHeldBack = false; // between HideAllBanners and ResumeAllBanners
  Action onMaxBannerLoaded;
  Action onMaxBannerFailed;
  Action OnRewardComplete;
  float InterstitialTimer = 0; // game time; requests up to it are paced out
  float AppOpenTimer = 0;      // game time; app-open adverts on returns wait until after it
  std::int32_t NextAppOpenDelay = 5;
  float RamSize = -1; // gigabytes; -1 until measured
  std::optional<bool> firstLaunchOfRun;
  bool appOpenSkipUsed = false;
};

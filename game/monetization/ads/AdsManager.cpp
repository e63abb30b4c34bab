#include "game/monetization/ads/AdsManager.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/RenderState.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/analytics/FirebaseManager.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MobileToast.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "sdk/DataFolder.hpp"
#include "sdk/adjust/Adjust.hpp"
#include "sdk/android/JavaClasses.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/consent/ConsentService.hpp"

#include <fmt/format.h>
#include <string>

namespace {

constexpr const char* RemoteValuesKey = "RemoteValues";
constexpr const char* FirstLaunchKey = "FirstLaunch";
constexpr int SmallDeviceMegabytes = 2048;

float GameTime() { return engine::Time::GameTime(); }

// Written without flushing: it reaches the disk with the engine's next save.
std::string Store(const AdsRemoteSettings& settings) {
  std::string text = engine::JsonRecord::Write(settings);
  engine::Prefs::SetString(RemoteValuesKey, text);
  return text;
}

} // namespace

// --- Remote settings ---------------------------------------------------------------------------

const AdsRemoteSettings& AdsManager::RemoteSettings() {
  if (!m_Remote) m_Remote = LoadRemoteSettings();
  return *m_Remote;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& value) {
  m_Remote = value;
  engine::Log::Info("Cloud RemoteValues : " + Store(value));
}

AdsRemoteSettings AdsManager::LoadRemoteSettings() {
  AdsRemoteSettings settings;
  std::string logged;
  if (engine::Prefs::HasKey(RemoteValuesKey)) {
    logged = engine::Prefs::GetString(RemoteValuesKey);
    const auto result = engine::JsonRecord::Read(logged, settings);
    // The kit only ever stores a record's text; anything else gets the defaults, stored afresh
    // so that the next run reads a good copy.
    if (!result.ok()) {
      engine::Log::Warning("RemoteValues does not parse (" + result.error + "): " + logged +
                           "; the defaults are used");
      logged = Store(settings);
    }
  } else {
    logged = Store(settings);
  }
  engine::Log::Info("Local RemoteValues : " + logged);
  return settings;
}

// --- Lifetime ----------------------------------------------------------------------------------

void AdsManager::Awake() {
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  LoadIds();
  engine::Log::SetEnabled(AdConstants::UseLogs());
}

void AdsManager::Start() {
  if (instance != this) return; // a copy on its way out
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  ThreadDispatcher::Initialize();
}

// --- Banner and MREC ---------------------------------------------------------------------------

void AdsManager::WantBanner(bool wanted) {
  BannerStatus = wanted;
  if (bannersHeldBack) BannerWasActive = wanted;
}

void AdsManager::WantMrec(bool wanted) {
  MrecStatus = wanted;
  if (bannersHeldBack) MrecWasActive = wanted;
}

void AdsManager::ShowBanner() {
  WantBanner(true);
  // A mediation adapter that has started but has no banner yet creates one here; its load
  // then moves the banner over through the routing.
  if (Applovin->HasBanner()) {
    Applovin->ShowBanner();
    return;
  }
  Admob->ShowBanner();
}

void AdsManager::HideBanner() {
  WantBanner(false);
  HideBannerViews();
}

void AdsManager::HideBannerViews() {
  Applovin->HideBanner();
  Admob->HideBanner();
}

void AdsManager::DestroyBanner() {
  WantBanner(false);
  Applovin->DestroyBanner();
  Admob->DestroyBanner();
}

void AdsManager::RepositionBanner(AdPosition position, BannerWidth width) {
  if (position == BannerPos && width == BannerSize) return;
  BannerPos = position;
  BannerSize = width;
  Applovin->DestroyBanner();
  Admob->DestroyBanner();
}

sdk::applovin::BannerPosition AdsManager::MaxBannerPos() const {
  using Max = sdk::applovin::BannerPosition;
  switch (BannerPos) {
  case AdPosition::Top:
    return Max::TopCenter;
  case AdPosition::TopLeft:
    return Max::TopLeft;
  case AdPosition::TopRight:
    return Max::TopRight;
  case AdPosition::BottomLeft:
    return Max::BottomLeft;
  case AdPosition::BottomRight:
    return Max::BottomRight;
  case AdPosition::Center:
    return Max::Centered;
  default:
    return Max::BottomCenter;
  }
}

// A late load never shows a banner the game no longer wants.
void AdsManager::MoveBanner(AdNetworkBase& from, AdNetworkBase& to) {
  from.HideBanner();
  if (BannerStatus)
    to.ShowBanner();
  else
    to.HideBanner();
}

// Before the second network has started nothing shows; the wish stays.
void AdsManager::ShowMREC() {
  WantMrec(true);
  Admob->ShowMREC();
}

void AdsManager::HideMREC() {
  WantMrec(false);
  Admob->HideMREC();
}

void AdsManager::DestroyMREC() {
  WantMrec(false);
  Admob->DestroyMREC();
}

void AdsManager::RepositionMREC(AdPosition position) {
  if (position == MrecPos) return;
  MrecPos = position;
  DestroyMREC();
}

void AdsManager::HideAllBanners() {
  if (!bannersHeldBack) {
    BannerWasActive = BannerStatus;
    MrecWasActive = MrecStatus;
    bannersHeldBack = true;
  }
  BannerStatus = false;
  HideBannerViews();
  MrecStatus = false;
  Admob->HideMREC();
}

// Without a hold-back, what shows is already what the game asked for.
void AdsManager::ResumeAllBanners() {
  if (!bannersHeldBack) return;
  bannersHeldBack = false;
  if (BannerWasActive) ShowBanner();
  if (MrecWasActive) ShowMREC();
}

// --- Interstitial ------------------------------------------------------------------------------

void AdsManager::ShowInterstitial(const std::string& placementName) {
  ServeInterstitial(nullptr, placementName);
}

void AdsManager::ShowInterstitial(Action onReward, const std::string& placementName) {
  InterstitialTimer = 0;
  ServeInterstitial(std::move(onReward), placementName);
}

// Only an interstitial handed to a network takes the reward slot and the placement: a request
// that is paced out or finds nothing ready leaves a pending reward (perhaps already earned and on
// its way to the main thread) and its placement alone. A request that finds nothing ready starts
// loads and no interval, so the next request may show at once.
void AdsManager::ServeInterstitial(Action onReward, const std::string& placementName) {
  if (!ReadyForNextInterstitial()) return;
  AdNetworkBase* network = nullptr;
  if (Applovin->HasInterstitial(true))
    network = Applovin.Get();
  else if (Admob->HasInterstitial(true))
    network = Admob.Get();
  if (!network) return;
  OnRewardComplete = std::move(onReward);
  AnalyticsManager::PlacementName = placementName;
  ExtendAdsTime();
  network->ShowInterstitial();
}

void AdsManager::ExtendAdsTime() {
  ExtendAppOpenTime();
  ExtendInterstitialTime();
}

void AdsManager::ExtendInterstitialTime() {
  InterstitialTimer = GameTime() + static_cast<float>(RemoteSettings().NextInterstitialDelay);
}

void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0; }

bool AdsManager::ReadyForNextInterstitial() const { return GameTime() > InterstitialTimer; }

bool AdsManager::HasInterstitial() const {
  return (Applovin->HasInterstitial(false) || Admob->HasInterstitial(false)) &&
         ReadyForNextInterstitial();
}

AdFormat AdsManager::InterstitialType() const {
  return OnRewardComplete ? AdFormat::RewardedInt : AdFormat::Interstitial;
}

// --- Rewarded ----------------------------------------------------------------------------------

void AdsManager::ShowRewarded(Action UserReward, const std::string& placementName) {
  if (!AdConstants::InternetAvailable()) {
    MobileToast::Show("Sorry, No Internet Connection!", true);
    return;
  }
  OnRewardComplete = std::move(UserReward);
  AnalyticsManager::PlacementName = placementName;
  // Not paced, but a show starts an interval like an interstitial's. The second network's
  // interstitial never stands in for a rewarded advert.
  if (Applovin->HasRewarded(true)) {
    ExtendAdsTime();
    Applovin->ShowRewardedAd();
  } else if (Applovin->HasInterstitial(true)) {
    ExtendAdsTime();
    Applovin->ShowInterstitial();
  } else if (Admob->HasRewarded(true)) {
    ExtendAdsTime();
    Admob->ShowRewardedAd();
  }
}

// Dropped before it runs, so an action that asks for the next rewarded advert keeps that one.
void AdsManager::InvokeReward() {
  if (!OnRewardComplete) return;
  Action reward = std::move(OnRewardComplete);
  OnRewardComplete = nullptr;
  reward();
}

bool AdsManager::HasRewarded() const {
  return Applovin->HasRewarded(false) || Admob->HasRewarded(false);
}

bool AdsManager::HasAnyRewarded() const {
  return Applovin->HasRewarded(false) || Applovin->HasInterstitial(false) ||
         Admob->HasRewarded(false);
}

// --- App-open ----------------------------------------------------------------------------------

// May run on a service thread: it touches nothing and only posts.
void AdsManager::OnAppStateChanged(AppState state) {
  if (state != AppState::Foreground) return;
  ThreadDispatcher::Enqueue([] {
    if (const auto ads = Instance()) ads->ShowAppOpen();
  });
}

void AdsManager::ShowAppOpen() {
  if (IsForFamily) return;
  if (GameTime() <= AppOpenTimer) return;
  ExtendAppOpenTime();
  Applovin->ShowAppOpen();
}

void AdsManager::ExtendAppOpenTime() {
  AppOpenTimer = GameTime() + static_cast<float>(NextAppOpenDelay);
}

// A request to disarm is always applied and leaves the first launch's skip for the first
// request to arm.
void AdsManager::SetAppOpenAutoShow(bool value) {
  if (!firstLaunchOfRun) firstLaunchOfRun = isFirstLaunch();
  if (value && SkipFirstAppopen && *firstLaunchOfRun && !appOpenSkipUsed) {
    appOpenSkipUsed = true;
    return;
  }
  Applovin->ShowAppOpenOnLoad = value;
}

// True only at its first read in the life of an installation. Written without flushing.
bool AdsManager::isFirstLaunch() {
  if (engine::Prefs::HasKey(FirstLaunchKey)) return false;
  engine::Prefs::SetInt(FirstLaunchKey, 1);
  return true;
}

// --- Privacy policy and device -----------------------------------------------------------------

void AdsManager::VisitPrivacyPolicy() {
  ExtendAppOpenTime();
  if (PrivacyPolicy.empty()) {
    MobileToast::Show("PrivacyPolicy is missing!", false);
    return;
  }
  engine::Application::OpenURL(PrivacyPolicy);
}

// In whole tenths: ceil(MB / 102.4) = ceil(MB * 10 / 1024), so 2048 MB reads exactly 2.0.
float AdsManager::Ram() {
  if (RamSize < 0) {
    const long long tenths = (engine::Device::SystemMemorySize() * 10LL + 1023) / 1024;
    RamSize = static_cast<float>(tenths) / 10.0f;
  }
  return RamSize;
}

bool AdsManager::MaxShouldInitialize() {
  if (engine::Device::SystemMemorySize() <= SmallDeviceMegabytes &&
      !RemoteSettings().ShowMediationOn2GB)
    return false;
  onMaxBannerLoaded = [this] { MoveBanner(*Admob, *Applovin); };
  onMaxBannerFailed = [this] { MoveBanner(*Applovin, *Admob); };
  return true;
}

std::optional<std::string> AdsManager::GetAdvertisingID() {
  try {
    return sdk::android::BVMonetization::getAdvertisingId(sdk::android::Player::currentActivity());
  } catch (...) {
    return std::nullopt;
  }
}

// --- Start-up ----------------------------------------------------------------------------------

namespace {

constexpr const char* AppVersionKey = "AppVersion";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
const char* OneZero(bool value) { return value ? "1" : "0"; }

// A reference the scene data left empty: the start goes on without that service.
template <class T> bool Present(const engine::Ref<T>& reference, const char* name) {
  if (!reference) MonetizationLogger::LogError(fmt::format("AdsManager: {} is not set", name));
  return static_cast<bool>(reference);
}

constexpr const char* OwnIdsFile = "AdIds.json";
constexpr size_t OwnIdsLimit = 64 * 1024;

// What is wrong with the text of the machine's own ids, or nothing: the message names the file
// and the fault, never a value of it, since the values are the ids.
template <class Ids>
std::optional<std::string> OwnIdsFault(const std::string& text, const Ids& ids,
                                       engine::Json& json) {
  if (text.size() > OwnIdsLimit) return fmt::format("is larger than 64 KB ({} bytes)", text.size());
  try {
    json = engine::Json::parse(text);
  } catch (const engine::Json::parse_error& e) {
    return fmt::format("does not parse (at byte {})", e.byte);
  }
  if (!json.is_object()) return std::string("is not a JSON object");
  std::string wrong;
  for (const auto& [key, member] : ids)
    if (const auto found = json.find(key); found != json.end() && !found->is_string())
      wrong += (wrong.empty() ? "" : ", ") + std::string(key);
  if (!wrong.empty()) return "has values that are not strings: " + wrong;
  return std::nullopt;
}

template <class Ids> std::optional<engine::Json> ReadOwnIds(const Ids& ids) {
  const auto text = sdk::ReadDataFile(OwnIdsFile);
  if (!text) return std::nullopt;
  engine::Json json;
  if (const auto fault = OwnIdsFault(*text, ids, json)) {
    engine::Log::Warning(
        fmt::format("{} in the data folder {}; the placeholder ids are used", OwnIdsFile, *fault));
    return std::nullopt;
  }
  return json;
}

} // namespace

void AdsManager::LoadIds() {
  const std::pair<const char*, std::string AdsManager::*> ids[] = {
      {"AppID", &AdsManager::AppID},
      {"BannerID", &AdsManager::BannerID},
      {"MrecID", &AdsManager::MrecID},
      {"InterstitialID", &AdsManager::InterstitialID},
      {"RewardedID", &AdsManager::RewardedID},
      {"MaxSDKKey", &AdsManager::MaxSDKKey},
      {"MaxBanner", &AdsManager::MaxBanner},
      {"MaxInterstitial", &AdsManager::MaxInterstitial},
      {"MaxRewarded", &AdsManager::MaxRewarded},
      {"MaxAppopen", &AdsManager::MaxAppopen}};
  // The first that has a value wins: the scene data, the machine's own file, the placeholders.
  const std::optional<engine::Json> files[] = {
      ReadOwnIds(ids), engine::AssetDatabase::ReadJsonFile(engine::Engine::Current().assetsDir() /
                                                           "settings" / "AdIds.json")};
  for (const auto& json : files) {
    if (!json || !json->is_object()) continue;
    for (const auto& [key, member] : ids)
      if (const auto found = json->find(key);
          (this->*member).empty() && found != json->end() && found->is_string())
        this->*member = found->get<std::string>();
  }
}

void AdsManager::Initialize_AdNetworks() {
  if (Initialized) {
    MonetizationLogger::LogError(fmt::format("Ads v{} already Initialized", Version));
    return;
  }
  Initialized = true;
  if (Present(InternetPanel, "InternetPanel")) InternetPanel->Initialize();
  StartRoutine(Initialize_Routine());
  MonetizationLogger::Log(fmt::format("Initializing Ads v{}", Version));
}

// Every wait counts real seconds, so neither the time scale nor a paused game holds it up.
engine::Routine AdsManager::Initialize_Routine() {
  const double waitOneSecond = 1;
  if (!AdConstants::InternetAvailable()) co_await WaitForInternet(waitOneSecond);
  if (Present(RemoteConfig, "RemoteConfig")) RemoteConfig->Initialize();
  co_await Gather_Consent();
  ApplyConsentSettings();
  co_await engine::RealSeconds(waitOneSecond);
  if (MaxShouldInitialize() && Present(Applovin, "Applovin")) Applovin->Initialize();
  co_await engine::RealSeconds(waitOneSecond);
  FirebaseManager::Initialize();
  co_await engine::RealSeconds(waitOneSecond);
  if (Present(Admob, "Admob")) Admob->Initialize();
  co_await engine::RealSeconds(waitOneSecond);
  ReportAnalytics();
}

engine::Routine AdsManager::WaitForInternet(double waitOneSecond) {
  do {
    co_await engine::RealSeconds(waitOneSecond);
  } while (!AdConstants::InternetAvailable());
}

// Once a gathering has ended on this device the start goes on at once; this run's answer then
// reaches the services at the next start or through the privacy-options button.
engine::Routine AdsManager::Gather_Consent() {
  if (!Present(ConsentSettings, "ConsentSettings")) co_return;
  // May run on the consent service's thread, and only posts.
  ConsentSettings->GatherConsent(TestAds, IsForFamily, [](const std::optional<std::string>& error) {
    ThreadDispatcher::Enqueue([error] {
      if (error) return MonetizationLogger::LogError(*error);
      MonetizationLogger::Log(
          fmt::format("Consent is gathered with status : {}",
                      sdk::consent::ToString(sdk::consent::Service().GetConsentStatus())));
    });
  });
  if (ConsentSettings->CanInitializeAds()) co_return;
  co_await ConsentSettings->WaitForConsentForm();
}

void AdsManager::ApplyConsentSettings() {
  const bool isEurArea = AdmobConsentController::isEurArea();
  const bool isPersonalized = AdmobConsentController::isPersonalized();
  sdk::adjust::ThirdPartySharing sharing;
  sharing.AddGranularOption("google_dma", "eea", OneZero(isEurArea));
  sharing.AddGranularOption("google_dma", "ad_personalization", OneZero(isPersonalized));
  sharing.AddGranularOption("google_dma", "ad_user_data", OneZero(isPersonalized));
  sdk::adjust::Service().TrackThirdPartySharing(sharing);
  FirebaseManager::UpdateConsentStatus();
  sdk::applovin::Service().SetHasUserConsent(isPersonalized);
  MonetizationLogger::Log("Applying Consent Settings.");
}

// The version report goes out once per installed app version.
void AdsManager::ReportAnalytics() {
  const bool isPersonalized = AdmobConsentController::isPersonalized();
  MonetizationLogger::Log(fmt::format("isPersonalized = {}, isEurArea = {}",
                                      TrueFalse(isPersonalized),
                                      TrueFalse(AdmobConsentController::isEurArea())));
  AnalyticsManager::ReportCustomEvent(
      AnalyticsType::Extras, {"Monetization", "PersonalizedAds", TrueFalse(isPersonalized),
                              sdk::consent::ToString(sdk::consent::Service().GetConsentStatus())});
  const std::string appVersion = engine::Application::version();
  if (engine::Prefs::GetString(AppVersionKey, "") == appVersion) return;
  engine::Prefs::SetString(AppVersionKey, appVersion);
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {"Monetization", "Version", Version});
}

#pragma once
#include "sdk/ServiceEvent.hpp"
#include "sdk/SimulatedService.hpp"
#include "sdk/admob/MobileAdsTypes.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::admob {

class MobileAdsService;

// One banner view of the simulated AdMob service. It exists from its creation until Destroy;
// its events are raised on the service thread (or through the main-thread queue, when the
// service raises its events on the main thread), and a destroyed view raises nothing more.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                            AdPosition position);

  ServiceEvent<> OnBannerAdLoaded;
  ServiceEvent<AdError> OnBannerAdLoadFailed;
  ServiceEvent<AdValue> OnAdPaid;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  BannerState State() const;

  // Not for callers: made by Create.
  BannerView(MobileAdsService& service, BannerState state);

private:
  friend class MobileAdsService;
  MobileAdsService& service_;
  mutable std::mutex mutex_;
  BannerState state_;
  std::uint64_t generation_ = 0; // of the latest load
};

// What interstitial and rewarded adverts share: one load, at most one show, then used up.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
  virtual ~FullScreenAd() = default;

  ServiceEvent<AdValue> OnAdPaid;
  ServiceEvent<> OnAdImpressionRecorded;
  ServiceEvent<> OnAdFullScreenContentClosed;
  ServiceEvent<AdError> OnAdFullScreenContentFailed;

  // Loaded, not shown yet, not expired and not destroyed.
  bool CanShowAd() const;
  void Destroy();
  bool IsDestroyed() const;
  const std::string& AdUnitId() const { return adUnitId_; }
  AdKind Kind() const { return kind_; }

  // Not for callers: made by the loads.
  FullScreenAd(MobileAdsService& service, AdKind kind, std::string adUnitId);

protected:
  void ShowWith(std::function<void(const Reward&)> onReward);

private:
  friend class MobileAdsService;
  MobileAdsService& service_;
  const AdKind kind_;
  const std::string adUnitId_;
  mutable std::mutex mutex_;
  bool used_ = false;
  bool expired_ = false;
  bool destroyed_ = false;
  std::function<void(const Reward&)> onReward_;
};

class InterstitialAd : public FullScreenAd {
public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show();

  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show(std::function<void(const Reward&)> onUserEarnedReward);

  using FullScreenAd::FullScreenAd;
};

// The simulated Google Mobile Ads service: start, request configuration, banner views,
// interstitial and rewarded adverts, and the app-state notifications. Calls return at once from
// any thread; answers come on the service thread (threaded, or held for Pump). Every call is
// recorded with its arguments.
//
// Scripts, per ad unit: a load answers as scripted under "Load:<unit>" (success loads; an error
// fails it with its code; NoFill() is the usual one). "Initialize" scripts the start.
// A shown advert displays (impression, paid), then ends by its close mode: at once (a rewarded
// advert pays its reward first), at the close button, or never.
class MobileAdsService : public SimulatedService {
public:
  using Duration = std::chrono::steady_clock::duration;

  MobileAdsService();
  ~MobileAdsService() override;
  void Reset() override;

  // Start.
  void SetiOSAppPauseOnBackground(bool pause);
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  void SetRaiseAdEventsOnMainThread(bool onMainThread);
  // The completion follows once; later calls are recorded and start nothing.
  void Initialize(std::function<void()> onInitialized);
  // The object of the service's own main-thread relay, made by the start.
  bool MainThreadRelayExists() const;
  void DestroyMainThreadRelay();
  // Raised on the service thread when the application goes to the background or comes back.
  ServiceEvent<AppState>& OnAppStateChanged() { return appState_; }
  AdSize AnchoredAdaptiveBannerAdSize(int width);

  // What the game has set.
  bool IsInitialized() const;
  std::optional<RequestConfiguration> Configuration() const;
  bool RaisesAdEventsOnMainThread() const;
  // Every banner view still alive, in creation order (destroyed ones included until released).
  std::vector<BannerState> Views() const;
  std::optional<BannerState> View(const std::string& adUnitId) const; // the latest of the unit
  // The full-screen adverts of the unit that are still held by someone, in load order.
  std::vector<std::shared_ptr<FullScreenAd>> Adverts(const std::string& adUnitId) const;

  // The advert panel: what is on screen, and its close button (any thread).
  std::optional<ShownAd> Shown() const;
  void CloseShownAd();

  // Test and demo control; not recorded.
  static sdk::Outcome NoFill();
  void SetLoadOutcome(const std::string& adUnitId, sdk::Outcome outcome);
  void QueueLoadOutcome(const std::string& adUnitId, sdk::Outcome outcome);
  void SetPaidValue(const std::string& adUnitId, std::int64_t micros, std::string currency,
                    PrecisionType precision = PrecisionType::Precise);
  void SetCloseMode(CloseMode mode);
  void SetGrantsReward(bool grants);
  // Loaded adverts of the unit can no longer show: at once, or that long after each load.
  void Expire(const std::string& adUnitId);
  void SetExpiry(const std::string& adUnitId, double seconds);
  // The application went to the background or came back (raised on the service thread). The
  // engine's pause notices raise it too once the service has started.
  void RaiseAppState(AppState state);

private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class InterstitialAd;
  friend class RewardedAd;

  struct Settings {
    std::optional<AdValue> paid;
    std::optional<Duration> expiry;
  };
  struct State {
    bool initializeCalled = false;
    bool initialized = false;
    bool relay = false;
    bool raiseOnMainThread = true;
    std::optional<RequestConfiguration> configuration;
    std::map<std::string, Settings> settings;
    std::vector<std::weak_ptr<BannerView>> views;
    std::vector<std::weak_ptr<FullScreenAd>> ads;
    std::optional<ShownAd> shown;
    std::weak_ptr<FullScreenAd> shownAd;
    CloseMode closeMode = CloseMode::AtOnce;
    bool grantsReward = true;
    std::uint64_t nextSerial = 0;
    std::uint64_t epoch = 0; // one more at each reset: engine notices of before are ignored
  };

  // Runs on the service thread, or on the main thread when the game asked for that.
  void Deliver(std::function<void()> event);
  AdValue PaidValueOf(AdKind kind, const std::string& adUnitId) const;
  void FollowApplication();

  void LoadView(BannerView& view, const AdRequest& request);
  void ViewLoaded(const std::shared_ptr<BannerView>& view, std::uint64_t generation,
                  const Outcome& outcome);
  void ViewShown(BannerView& view, bool wasVisible);

  template <class Ad, class Callback>
  void LoadFullScreen(const char* call, AdKind kind, const std::string& adUnitId,
                      const AdRequest& request, Callback callback);
  void Track(const std::shared_ptr<FullScreenAd>& ad);
  void Show(const std::shared_ptr<FullScreenAd>& ad);
  void EndShow(std::uint64_t serial);

  ServiceEvent<AppState> appState_;
  mutable std::mutex mutex_;
  State state_;
};

MobileAdsService& Service();

} // namespace sdk::admob

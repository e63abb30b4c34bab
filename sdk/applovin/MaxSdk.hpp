#pragma once
#include "sdk/SimulatedService.hpp"
#include "sdk/applovin/MaxEvents.hpp"
#include "sdk/applovin/MaxTypes.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::applovin {

// The simulated AppLovin MAX mediation service: start, privacy flags, banners and MRECs, and
// interstitial, rewarded and app-open adverts. Calls return at once from any thread; every event
// is raised on the service thread (threaded, or held for Pump). The SDK key and the ad unit ids
// are secrets: the call record and the log carry them only as Masked(id).
//
// Scripts, per ad unit: a load answers as scripted under "Load:<unit>" (success loads, its value
// naming the serving network; an error fails the load with its code; NoFill() is the usual
// one); a show of a ready advert answers as scripted under "Show:<unit>" (success displays it,
// an error fails the display). "InitializeSdk" scripts the start. Delays are real time.
class MaxSdkService : public SimulatedService {
public:
  using Duration = std::chrono::steady_clock::duration;

  MaxSdkService();
  ~MaxSdkService() override;
  void Reset() override;

  MaxEvents& Events() { return events_; }

  // Start and privacy.
  void SetTestDeviceAdvertisingIds(const std::vector<std::string>& advertisingIds);
  void SetVerboseLogging(bool enabled);
  void SetIsAgeRestrictedUser(bool restricted);
  void SetHasUserConsent(bool consent);
  void SetDoNotSell(bool doNotSell);
  void SetSdkKey(const std::string& sdkKey);
  // OnSdkInitialized follows; the service starts only with an SDK key set. Only the first call
  // starts it.
  void InitializeSdk(const std::vector<std::string>& adUnitIds);

  // Banners and MRECs. Creating one starts its load; a shown one that is loaded pays.
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void StartBannerAutoRefresh(const std::string& adUnitId);
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                               const std::string& value);
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  void SetBannerWidth(const std::string& adUnitId, float width);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  void DestroyBanner(const std::string& adUnitId);
  void CreateMRec(const std::string& adUnitId, BannerPosition position);
  void ShowMRec(const std::string& adUnitId);
  void HideMRec(const std::string& adUnitId);
  void DestroyMRec(const std::string& adUnitId);

  // Full-screen adverts. A show of an advert that is not ready fails its display.
  void LoadInterstitial(const std::string& adUnitId);
  bool IsInterstitialReady(const std::string& adUnitId);
  void ShowInterstitial(const std::string& adUnitId,
                        const std::optional<std::string>& placement = std::nullopt,
                        const std::optional<std::string>& customData = std::nullopt);
  void LoadRewardedAd(const std::string& adUnitId);
  bool IsRewardedAdReady(const std::string& adUnitId);
  void ShowRewardedAd(const std::string& adUnitId,
                      const std::optional<std::string>& placement = std::nullopt,
                      const std::optional<std::string>& customData = std::nullopt);
  void LoadAppOpenAd(const std::string& adUnitId);
  bool IsAppOpenAdReady(const std::string& adUnitId);
  void ShowAppOpenAd(const std::string& adUnitId,
                     const std::optional<std::string>& placement = std::nullopt,
                     const std::optional<std::string>& customData = std::nullopt);

  // The advert panel: what is on screen, and its close button (any thread; the hidden event
  // follows on the service thread unless the advert never closes).
  std::optional<ShownAd> Shown() const;
  void CloseShownAd();

  // What the game has set.
  bool IsInitialized() const;
  bool VerboseLogging() const;
  std::optional<bool> IsAgeRestrictedUser() const;
  std::optional<bool> HasUserConsent() const;
  std::optional<bool> DoNotSell() const;
  std::vector<std::string> TestDeviceAdvertisingIds() const;
  std::optional<AdViewState> AdView(const std::string& adUnitId) const;

  // Test and demo control; not recorded.
  static Outcome NoFill();
  void SetLoadOutcome(const std::string& adUnitId, Outcome outcome);
  void QueueLoadOutcome(const std::string& adUnitId, Outcome outcome);
  void SetShowOutcome(const std::string& adUnitId, Outcome outcome);
  void QueueShowOutcome(const std::string& adUnitId, Outcome outcome);
  void SetRevenue(const std::string& adUnitId, double revenue, std::string precision = "exact");
  void SetCloseMode(CloseMode mode); // for every unit without its own
  void SetCloseMode(const std::string& adUnitId, CloseMode mode);
  void SetGrantsReward(const std::string& adUnitId, bool grants);
  void SetRewardCountdown(double seconds);
  // A ready advert of the unit is no longer ready: at once, or that long after each load.
  void Expire(const std::string& adUnitId);
  void SetExpiry(const std::string& adUnitId, double seconds);
  // A created banner or MREC loads again, as its auto-refresh would.
  void Refresh(const std::string& adUnitId);
  // Manual events, raised on the service thread.
  void RaiseRevenuePaid(AdFormat format, const std::string& adUnitId);
  void RaiseReward(const std::string& adUnitId);
  void RaiseHidden(AdFormat format, const std::string& adUnitId);

private:
  struct UnitSettings {
    std::optional<double> revenue;
    std::string precision = "exact";
    std::optional<CloseMode> closeMode;
    bool grantsReward = true;
    std::optional<Duration> expiry;
  };
  struct FullscreenAd {
    bool ready = false;
    std::string networkName;
    std::uint64_t generation = 0;
  };
  struct ViewAd {
    AdViewState state;
    std::string networkName;
    std::uint64_t generation = 0;
  };
  using LoadAnswer = std::function<void(const Outcome&)>;

  // Everything Reset puts back, under mutex_.
  struct State {
    bool verbose = false;
    std::optional<bool> ageRestricted;
    std::optional<bool> userConsent;
    std::optional<bool> doNotSell;
    std::vector<std::string> testDevices;
    bool hasSdkKey = false;
    bool initializeCalled = false;
    bool initialized = false;
    std::map<std::string, UnitSettings> settings;
    std::map<std::string, FullscreenAd> fullscreen;
    std::map<std::string, ViewAd> views;
    std::optional<ShownAd> shown;
    CloseMode closeMode = CloseMode::AtOnce;
    Duration rewardCountdown = std::chrono::seconds(5);
    std::uint64_t nextGeneration = 0;
    std::uint64_t nextSerial = 0;
  };

  void SetFlag(const char* call, std::optional<bool> State::*flag, bool value);
  void Started(const Outcome& outcome, bool hasKey);
  void StartLoad(const std::string& adUnitId, LoadAnswer answer);
  void Verbose(const std::string& line) const;
  // With mutex_ held.
  AdInfo InfoOf(AdFormat format, const std::string& adUnitId, const std::string& placement) const;
  UnitSettings SettingsOf(const std::string& adUnitId) const;
  bool IsOnScreen(const std::string& adUnitId) const;
  std::string PlacementOnScreen(const std::string& adUnitId) const;

  void CreateView(const char* call, AdFormat format, const std::string& adUnitId,
                  BannerPosition position);
  void ShowView(const char* call, const std::string& adUnitId);
  void HideView(const char* call, const std::string& adUnitId);
  void DestroyView(const char* call, const std::string& adUnitId);
  void ChangeView(const char* call, const std::string& adUnitId, nlohmann::ordered_json args,
                  const std::function<void(AdViewState&)>& change);
  void LoadView(const std::string& adUnitId, std::uint64_t generation);
  void ViewLoaded(const std::string& adUnitId, std::uint64_t generation, const Outcome& outcome);
  AdViewEvents& ViewEvents(AdFormat format);

  void Load(const char* call, AdFormat format, const std::string& adUnitId);
  void Loaded(AdFormat format, const std::string& adUnitId, const Outcome& outcome);
  bool IsReady(const char* call, const std::string& adUnitId);
  void Show(const char* call, AdFormat format, const std::string& adUnitId,
            const std::optional<std::string>& placement,
            const std::optional<std::string>& customData);
  std::optional<ErrorInfo> TakeForShow(const std::string& adUnitId);
  void Display(AdFormat format, const std::string& adUnitId, const std::string& placement);
  void EndCountdown(std::uint64_t serial);
  void FailDisplay(AdFormat format, const std::string& adUnitId, const std::string& placement,
                   const ErrorInfo& error);
  void EndShow(std::uint64_t serial);
  void ExpireLoad(const std::string& adUnitId, std::uint64_t generation);
  FullscreenEvents& FullscreenEventsOf(AdFormat format);

  MaxEvents events_;
  mutable std::mutex mutex_;
  State state_;
};

MaxSdkService& Service();

} // namespace sdk::applovin

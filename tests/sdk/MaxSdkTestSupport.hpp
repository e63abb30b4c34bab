#pragma once
#include "sdk/applovin/MaxSdk.hpp"

#include "SdkTestSupport.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The MAX service under test: its units, a listener for every event and the fixtures its tests
// share.
namespace sdk::applovin::test {

using Names = std::vector<std::string>;

inline const std::string Key = "max-key-4f2a9c0e1b7d";
inline const std::string InterUnit = "inter-unit-77aa";
inline const std::string RewardedUnit = "rewarded-unit-88bb";
inline const std::string AppOpenUnit = "appopen-unit-99cc";
inline const std::string BannerUnit = "banner-unit-11dd";

// One event as a handler heard it.
struct Heard {
  std::string event; // "<format>.<event>", e.g. "Rewarded.Reward"
  std::string unit;
  AdInfo info;
  ErrorInfo error;
  bool started = false; // the SDK-initialised event
  std::thread::id thread;
};

// Subscribes to every event of the service and keeps what arrives, in order.
class Listener {
public:
  void Listen(MaxEvents& events) {
    events.OnSdkInitialized.Subscribe([this](const SdkConfiguration& configuration) {
      Heard heard;
      heard.event = "Sdk.Initialized";
      heard.started = configuration.isSuccessfullyInitialized;
      Note(std::move(heard));
    });
    ListenView(events.Banner, "Banner");
    ListenView(events.MRec, "MRec");
    ListenFullscreen(events.Interstitial, "Interstitial");
    ListenFullscreen(events.Rewarded, "Rewarded");
    ListenFullscreen(events.AppOpen, "AppOpen");
  }

  std::vector<Heard> All() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  Names EventNames() const {
    Names names;
    for (const auto& heard : All())
      names.push_back(heard.event);
    return names;
  }
  std::optional<Heard> Last(const std::string& event) const {
    const auto all = All();
    for (auto heard = all.rbegin(); heard != all.rend(); ++heard)
      if (heard->event == event) return *heard;
    return std::nullopt;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    heard_.clear();
  }

private:
  void Note(std::string event, std::string unit, AdInfo info = {}, ErrorInfo error = {}) {
    Note(Heard{std::move(event), std::move(unit), std::move(info), std::move(error), false, {}});
  }
  void Note(Heard heard) {
    heard.thread = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    heard_.push_back(std::move(heard));
  }
  auto Info(std::string event) {
    return [this, event](const std::string& unit, const AdInfo& info) { Note(event, unit, info); };
  }
  auto Error(std::string event) {
    return [this, event](const std::string& unit, const ErrorInfo& error) {
      Note(event, unit, {}, error);
    };
  }
  void ListenView(AdViewEvents& events, const std::string& format) {
    events.OnAdLoaded.Subscribe(Info(format + ".Loaded"));
    events.OnAdLoadFailed.Subscribe(Error(format + ".LoadFailed"));
    events.OnAdRevenuePaid.Subscribe(Info(format + ".Paid"));
  }
  void ListenFullscreen(FullscreenEvents& events, const std::string& format) {
    events.OnAdLoaded.Subscribe(Info(format + ".Loaded"));
    events.OnAdLoadFailed.Subscribe(Error(format + ".LoadFailed"));
    events.OnAdDisplayed.Subscribe(Info(format + ".Displayed"));
    events.OnAdDisplayFailed.Subscribe([this, event = format + ".DisplayFailed"](
                                           const std::string& unit, const ErrorInfo& error,
                                           const AdInfo& info) { Note(event, unit, info, error); });
    events.OnAdHidden.Subscribe(Info(format + ".Hidden"));
    events.OnAdRevenuePaid.Subscribe(Info(format + ".Paid"));
    events.OnAdReceivedReward.Subscribe(
        [this, event = format + ".Reward"](const std::string& unit, const Reward&,
                                           const AdInfo& info) { Note(event, unit, info); });
  }

  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

// The advert calls of one full-screen format.
struct Fullscreen {
  const char* format;
  const std::string& unit;
  void (MaxSdkService::*load)(const std::string&);
  bool (MaxSdkService::*ready)(const std::string&);
  void (MaxSdkService::*show)(const std::string&, const std::optional<std::string>&,
                              const std::optional<std::string>&);
};

inline const Fullscreen Interstitial{"Interstitial", InterUnit, &MaxSdkService::LoadInterstitial,
                                     &MaxSdkService::IsInterstitialReady,
                                     &MaxSdkService::ShowInterstitial};
inline const Fullscreen Rewarded{"Rewarded", RewardedUnit, &MaxSdkService::LoadRewardedAd,
                                 &MaxSdkService::IsRewardedAdReady, &MaxSdkService::ShowRewardedAd};
inline const Fullscreen AppOpen{"AppOpen", AppOpenUnit, &MaxSdkService::LoadAppOpenAd,
                                &MaxSdkService::IsAppOpenAdReady, &MaxSdkService::ShowAppOpenAd};

// A fresh mediation service whose every event is heard.
class MaxSdkThreads : public sdk::test::SdkTest {
protected:
  void SetUp() override {
    SdkTest::SetUp();
    heard.Listen(max.Events());
  }

  // Lets every answer that is due arrive, whichever the delivery.
  void Deliver() {
    if (max.Thread().GetDelivery() == Delivery::Pumped) {
      while (max.Thread().Pump() > 0) {
      }
      return;
    }
    ASSERT_TRUE(max.Thread().WaitIdle());
  }

  void Start() {
    max.SetSdkKey(Key);
    max.InitializeSdk({InterUnit, RewardedUnit, BannerUnit, AppOpenUnit});
    Deliver();
    ASSERT_TRUE(max.IsInitialized());
    heard.Clear();
  }

  void LoadAd(const Fullscreen& ad) { (max.*ad.load)(ad.unit); }
  void LoadAndDeliver(const Fullscreen& ad) {
    LoadAd(ad);
    Deliver();
  }
  bool Ready(const Fullscreen& ad) { return (max.*ad.ready)(ad.unit); }
  void ShowAd(const Fullscreen& ad) { (max.*ad.show)(ad.unit, std::nullopt, std::nullopt); }

  void ExpectAllOnTheServiceThread() {
    for (const auto& event : heard.All())
      EXPECT_EQ(event.thread, max.Thread().WorkerId()) << event.event;
  }

  MaxSdkService& max = Service();
  Listener heard;
};

// The same flows with threaded and with pumped delivery: pumped holds every answer until the
// test pumps, and both run the handlers on the service thread.
class MaxSdkDeliveryThreads : public MaxSdkThreads, public ::testing::WithParamInterface<Delivery> {
protected:
  void SetUp() override {
    MaxSdkThreads::SetUp();
    max.Thread().SetDelivery(GetParam());
  }
  bool Pumped() const { return GetParam() == Delivery::Pumped; }
  // With pumped delivery nothing may have arrived before the pump.
  void ExpectHeldUntilPumped() {
    if (!Pumped()) return;
    ASSERT_TRUE(max.Thread().WaitIdle());
    EXPECT_TRUE(heard.All().empty());
  }
};

// What the test scripts per unit: fills, failures, delays, expiry and the ways a show ends.
class MaxSdkScriptThreads : public MaxSdkThreads {};

} // namespace sdk::applovin::test

#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the levels ask of the advert facade, the analytics, the remote settings, the rating
// prompt and the device profile. All belong to later subsystems, so the player installs the
// answers here and the levels only ask. Without installed calls no advert shows, no reward is
// granted, nothing is reported, the thresholds are the remote defaults, there is no rating
// prompt and the profile spawns no particles.
class LevelServices {
public:
  using Action = std::function<void()>;

  struct Calls {
    Action ShowBanner;
    Action HideBanner;
    Action DestroyBanner;
    Action ShowMREC;
    Action HideMREC;
    std::function<void(const std::string& placement)> ShowInterstitial;
    // `reward` runs at most once, on the main thread, when the reward is granted.
    std::function<void(Action reward, const std::string& placement)> ShowRewarded;
    // A "GameData" custom event with its strings.
    std::function<void(const std::vector<std::string>& data)> ReportGameData;
    // The Career and Snow level numbers whose completion opens the next mode.
    std::function<int()> CareerLevelsToPlay;
    std::function<int()> SnowLevelsToPlay;
    // Offers the rating prompt; false when the run has none.
    std::function<bool()> ShowRatingPrompt;
    std::function<bool()> SpawnParticles; // the device profile's particle switch
  };

  // The remote settings' default for both thresholds.
  static constexpr int kDefaultLevelsToPlay = 3;

  // Empty calls remove the installed ones.
  static void Install(Calls calls) { calls_ = std::move(calls); }

  static void ShowBanner() { Run(calls_.ShowBanner); }
  static void HideBanner() { Run(calls_.HideBanner); }
  static void DestroyBanner() { Run(calls_.DestroyBanner); }
  static void ShowMREC() { Run(calls_.ShowMREC); }
  static void HideMREC() { Run(calls_.HideMREC); }
  static void ShowInterstitial(const std::string& placement) {
    if (calls_.ShowInterstitial) calls_.ShowInterstitial(placement);
  }
  static void ShowRewarded(Action reward, const std::string& placement) {
    if (calls_.ShowRewarded) calls_.ShowRewarded(std::move(reward), placement);
  }
  static void ReportGameData(const std::vector<std::string>& data) {
    if (calls_.ReportGameData) calls_.ReportGameData(data);
  }
  static int CareerLevelsToPlay() { return Threshold(calls_.CareerLevelsToPlay); }
  static int SnowLevelsToPlay() { return Threshold(calls_.SnowLevelsToPlay); }
  static bool ShowRatingPrompt() { return calls_.ShowRatingPrompt && calls_.ShowRatingPrompt(); }
  static bool SpawnParticles() { return calls_.SpawnParticles && calls_.SpawnParticles(); }

private:
  static void Run(const Action& call) {
    if (call) call();
  }
  static int Threshold(const std::function<int()>& call) {
    return call ? call() : kDefaultLevelsToPlay;
  }
  static inline Calls calls_;
};

#pragma once
#include <functional>
#include <string>

// What the levels ask of the advert facade and of the device profile. Both belong to later
// subsystems, so the player installs the answers here and the levels only ask. Without installed
// calls no advert shows and the profile spawns no particles.
class LevelServices {
public:
  struct Calls {
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void()> ShowMREC;
    std::function<void()> HideMREC;
    std::function<void(const std::string& placement)> ShowInterstitial;
    std::function<bool()> SpawnParticles; // the device profile's particle switch
  };

  // Empty calls remove the installed ones.
  static void Install(Calls calls) { calls_ = std::move(calls); }

  static void ShowBanner() { Run(calls_.ShowBanner); }
  static void HideBanner() { Run(calls_.HideBanner); }
  static void ShowMREC() { Run(calls_.ShowMREC); }
  static void HideMREC() { Run(calls_.HideMREC); }
  static void ShowInterstitial(const std::string& placement) {
    if (calls_.ShowInterstitial) calls_.ShowInterstitial(placement);
  }
  static bool SpawnParticles() { return calls_.SpawnParticles && calls_.SpawnParticles(); }

private:
  static void Run(const std::function<void()>& call) {
    if (call) call();
  }
  static inline Calls calls_;
};

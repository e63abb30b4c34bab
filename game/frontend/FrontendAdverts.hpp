#pragma once
#include <functional>
#include <memory>
#include <string>

// What the front end asks of the advert facade. The facade belongs to the monetization kit, a
// later subsystem: by default the menus go through the calls the player installs for the levels
// (LevelServices); tests install their own. Without either nothing shows and no reward is granted.
class FrontendAdverts {
public:
  using Action = std::function<void()>;

  virtual ~FrontendAdverts() = default;

  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void ShowMREC() = 0;
  virtual void HideMREC() = 0;
  // Paced; an interstitial that is not shown changes nothing for the caller.
  virtual void ShowInterstitial(const std::string& placement) = 0;
  // `reward` runs at most once, on the main thread, when the reward is granted; not at all when
  // no advert can be shown.
  virtual void ShowRewarded(Action reward, const std::string& placement) = 0;
  // The remote settings: the Career and Snow level numbers whose completion opens the next mode.
  virtual int CareerLevelsToPlay() const = 0;
  virtual int SnowLevelsToPlay() const = 0;

  // Null removes the installed facade.
  static void Install(std::shared_ptr<FrontendAdverts> adverts);
  // The installed adverts, else the levels' services.
  static FrontendAdverts& Current();
};

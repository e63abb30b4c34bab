#pragma once
#include "game/frontend/FrontendAdverts.hpp"
#include "game/monetization/ads/AdsManager.hpp"

#include <memory>
#include <string>
#include <utility>

// The front end's adverts, served by the run's advert facade. Before the facade is up (or in a
// run without one) nothing shows and no reward is granted, as with a facade that has no advert.
class FacadeFrontendAdverts : public FrontendAdverts {
public:
  void ShowBanner() override {
    WithFacade([](AdsManager& ads) { ads.ShowBanner(); });
  }
  void HideBanner() override {
    WithFacade([](AdsManager& ads) { ads.HideBanner(); });
  }
  void DestroyBanner() override {
    WithFacade([](AdsManager& ads) { ads.DestroyBanner(); });
  }
  void ShowMREC() override {
    WithFacade([](AdsManager& ads) { ads.ShowMREC(); });
  }
  void HideMREC() override {
    WithFacade([](AdsManager& ads) { ads.HideMREC(); });
  }
  void ShowInterstitial(const std::string& placement) override {
    WithFacade([&](AdsManager& ads) { ads.ShowInterstitial(placement); });
  }
  void ShowRewarded(Action reward, const std::string& placement) override {
    WithFacade([&](AdsManager& ads) { ads.ShowRewarded(std::move(reward), placement); });
  }
  int CareerLevelsToPlay() const override {
    return AdsManager::RemoteSettings().CareerLevelsToPlay;
  }
  int SnowLevelsToPlay() const override { return AdsManager::RemoteSettings().SnowLevelsToPlay; }

private:
  template <class F> static void WithFacade(F call) {
    if (AdsManager* ads = AdsManager::Instance().Get()) call(*ads);
  }
};

inline void InstallFrontendAdverts() {
  FrontendAdverts::Install(std::make_shared<FacadeFrontendAdverts>());
}

#include "game/frontend/FrontendAdverts.hpp"

#include "game/levels/LevelServices.hpp"

#include <utility>

namespace {

// The front end's adverts by default: those the player installed for the levels. Without them
// the calls change nothing, no reward is granted and the thresholds are the remote defaults.
class LevelAdverts : public FrontendAdverts {
public:
  void ShowBanner() override { LevelServices::ShowBanner(); }
  void HideBanner() override { LevelServices::HideBanner(); }
  void DestroyBanner() override { LevelServices::DestroyBanner(); }
  void ShowMREC() override { LevelServices::ShowMREC(); }
  void HideMREC() override { LevelServices::HideMREC(); }
  void ShowInterstitial(const std::string& placement) override {
    LevelServices::ShowInterstitial(placement);
  }
  void ShowRewarded(Action reward, const std::string& placement) override {
    LevelServices::ShowRewarded(std::move(reward), placement);
  }
  int CareerLevelsToPlay() const override { return LevelServices::CareerLevelsToPlay(); }
  int SnowLevelsToPlay() const override { return LevelServices::SnowLevelsToPlay(); }
};

std::shared_ptr<FrontendAdverts>& Installed() {
  static std::shared_ptr<FrontendAdverts> adverts;
  return adverts;
}

} // namespace

void FrontendAdverts::Install(std::shared_ptr<FrontendAdverts> adverts) {
  Installed() = std::move(adverts);
}

FrontendAdverts& FrontendAdverts::Current() {
  static LevelAdverts levels;
  auto& installed = Installed();
  return installed ? *installed : levels;
}

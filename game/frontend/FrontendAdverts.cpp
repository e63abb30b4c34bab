#include "game/frontend/FrontendAdverts.hpp"

namespace {

// Nothing to show: the calls change nothing and no reward is granted.
class NoAdverts : public FrontendAdverts {
public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void ShowMREC() override {}
  void HideMREC() override {}
  void ShowInterstitial(const std::string&) override {}
  void ShowRewarded(Action, const std::string&) override {}
  int CareerLevelsToPlay() const override { return 3; }
  int SnowLevelsToPlay() const override { return 3; }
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
  static NoAdverts none;
  auto& installed = Installed();
  return installed ? *installed : none;
}

#include "game/monetization/ads/TestAds.hpp"

#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "game/monetization/ads/AdsManager.hpp"

#include <string>

namespace {

constexpr int AutoShowOffTouches = 3;

// The facade must exist: without it the engine logs the empty reference and the button does
// nothing.
AdsManager& Ads() { return *AdsManager::Instance(); }

} // namespace

void TestAds::Start() { BannerShow(); }

void TestAds::Update() {
  if (flag || engine::Input::touchCount() < AutoShowOffTouches) return;
  flag = true;
  Ads().SetAppOpenAutoShow(false);
}

void TestAds::ShowInterstitial() { Ads().ShowInterstitial("TestAds"); }

// The reward goes nowhere once this panel is gone (a reloaded scene makes a new one).
void TestAds::ShowRewarded() {
  Ads().ShowRewarded(AdsManager::RewardFor(*this,
                                           [](TestAds& self) {
                                             ++self.rewardCount;
                                             if (self.RewardCounter)
                                               self.RewardCounter->text =
                                                   "Reward Count : " +
                                                   std::to_string(self.rewardCount);
                                           }),
                     "TestAds_Count");
}

void TestAds::BannerShow() { Ads().ShowBanner(); }
void TestAds::BannerHide() { Ads().HideBanner(); }
void TestAds::BannerDestroy() { Ads().DestroyBanner(); }
void TestAds::MrecShow() { Ads().ShowMREC(); }
void TestAds::MrecHide() { Ads().HideMREC(); }
void TestAds::MrecDestroy() { Ads().DestroyMREC(); }
void TestAds::ShowPrivacyPolicy() { Ads().VisitPrivacyPolicy(); }

void TestAds::ReloadScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

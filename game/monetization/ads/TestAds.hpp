#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

// The developer's advert test panel: its buttons drive the facade's banner, MREC, interstitial,
// rewarded and privacy-policy operations, it counts the rewards it receives, and three fingers
// on the screen switch the app-open auto-show off, once.
class TestAds : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TestAds>& t) {
    t.Field("RewardCounter", &TestAds::RewardCounter)
        .Method("ShowConsentForm", &TestAds::ShowConsentForm)
        .Method("ShowInterstitial", &TestAds::ShowInterstitial)
        .Method("ShowRewarded", &TestAds::ShowRewarded)
        .Method("BannerShow", &TestAds::BannerShow)
        .Method("BannerHide", &TestAds::BannerHide)
        .Method("BannerDestroy", &TestAds::BannerDestroy)
        .Method("MrecShow", &TestAds::MrecShow)
        .Method("MrecHide", &TestAds::MrecHide)
        .Method("MrecDestroy", &TestAds::MrecDestroy)
        .Method("ShowPrivacyPolicy", &TestAds::ShowPrivacyPolicy)
        .Method("ReloadScene", &TestAds::ReloadScene);
  }

  // The consent form has its own button elsewhere; this one does nothing.
  void ShowConsentForm() {}
  void ShowInterstitial();
  void ShowRewarded();
  void BannerShow();
  void BannerHide();
  void BannerDestroy();
  void MrecShow();
  void MrecHide();
  void MrecDestroy();
  void ShowPrivacyPolicy();
  // The active scene again, at once, by its build index: a new panel with nothing counted.
  void ReloadScene();

protected:
  void Start() override;
  void Update() override;

private:
  engine::Ref<engine::Text> RewardCounter; // scene data
  int rewardCount = 0;
  bool flag = false; // the three-finger touch has been handled
};

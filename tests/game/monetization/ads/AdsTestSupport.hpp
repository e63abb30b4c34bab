#pragma once
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"
#include "tests/game/monetization/analytics/AnalyticsTestSupport.hpp"

#include <string>

// As a fresh process: no remote settings read yet in this run, no placement, Firebase not up.
class AdsTest : public AnalyticsTest {
protected:
  AdsTest() {
    RegisterMonetizationAdsTypes();
    AdsManager::ResetForTests();
  }
  ~AdsTest() override { AdsManager::ResetForTests(); }

  // The next run of the game on the same device: the store stays, the run's record goes.
  static void NextRun() { AdsManager::ResetForTests(); }

  static std::string Stored() { return engine::Prefs::GetString("RemoteValues", "<absent>"); }
};

inline const std::string kDefaultText =
    R"({"ShowInternetPopup":true,"ShowMediationOn2GB":true,"NextInterstitialDelay":10,)"
    R"("CareerLevelsToPlay":3,"SnowLevelsToPlay":3})";

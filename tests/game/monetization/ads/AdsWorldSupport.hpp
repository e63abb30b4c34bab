#pragma once
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"
#include "tests/game/monetization/ads/FakeAdNetwork.hpp"

#include <cmath>
#include <string>
#include <vector>

// The tests' own key and units; a game's come from its scene data.
inline const std::string kSdkKey = "test-sdk-key-5b1e77c2d9";
inline const std::string kBannerUnit = "test-max-banner-0a1b";
inline const std::string kInterUnit = "test-max-inter-2c3d";
inline const std::string kRewardedUnit = "test-max-rewarded-4e5f";
inline const std::string kAppOpenUnit = "test-max-appopen-6a7b";

inline sdk::applovin::MaxSdkService& Max() { return sdk::applovin::Service(); }

// The facade of the first scene on its object, with the mediation adapter on the simulated
// service (delivering on its own thread, at once or when pumped) and a second network made
// for the test. The kit's logs are on, so a failure anywhere reaches a log.
class AdsWorld : public AdsTest {
protected:
  explicit AdsWorld(sdk::Delivery delivery = sdk::Delivery::Threaded) {
    engine::Prefs::SetInt("UseLogs", 1);
    Max().Thread().SetDelivery(delivery);
    Build();
  }

  // The facade of the next run, on the same device: the first one's object goes.
  void Rebuild() {
    engine::DestroyImmediate(ads->gameObject());
    Build();
  }

  // What the start-up routine does for the mediation network, and the service's answers.
  void StartMediation() {
    applovin->Initialize();
    Settle();
  }

  // Lets the service thread answer everything asked of it so far.
  void Deliver() {
    auto& thread = Max().Thread();
    if (thread.GetDelivery() == sdk::Delivery::Pumped) {
      while (thread.PumpAll() > 0) {
      }
      return;
    }
    ASSERT_TRUE(thread.WaitIdle());
  }

  // Answers, then the frame whose dispatcher runs what they posted, a few times over: enough
  // for a show to close and the next load to end.
  void Settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
      Deliver();
      world.Frame();
    }
    Deliver();
  }

  static float Now() { return engine::Time::GameTime(); }

  // Whole frames until the game time reaches `gameTime` (a multiple of the frame), then the
  // service's answers.
  void RunUntil(double gameTime) {
    while (Now() < gameTime)
      world.Frame();
    Deliver();
  }

  static size_t MaxCalls(const char* call) { return Max().Calls().Count(call); }

  // The AppMetrica custom events of one name, their JSON texts in order.
  static std::vector<std::string> Events(const std::string& name) {
    std::vector<std::string> texts;
    for (const auto& event : AppMetricaEvents())
      if (event["name"] == name) texts.push_back(event["json"].get<std::string>());
    return texts;
  }

  void ExpectNoFailures() {
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(sdk::android::Bridge().Calls().Count("BVMonetization.logError"), 0u);
    EXPECT_EQ(sdk::appmetrica::Service().Calls().Count("ReportError"), 0u);
  }

  void Build() {
    engine::GameObject& object = world.Create("Ads Manager");
    applovin = &object.AddComponent<AdNetworkAppLovin>();
    admob = &object.AddComponent<FakeAdNetwork>();
    ads = &object.AddComponent<AdsManager>();
    ads->Applovin = applovin;
    ads->Admob = admob;
    ads->MaxSDKKey = kSdkKey;
    ads->MaxBanner = kBannerUnit;
    ads->MaxInterstitial = kInterUnit;
    ads->MaxRewarded = kRewardedUnit;
    ads->MaxAppopen = kAppOpenUnit;
    world.Frame();
  }

  AdsManager* ads = nullptr;
  AdNetworkAppLovin* applovin = nullptr;
  FakeAdNetwork* admob = nullptr;
};

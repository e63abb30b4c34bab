#pragma once
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "game/monetization/ads/AdNetworkAdmob.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"
#include "tests/game/monetization/ads/FakeAdNetwork.hpp"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

// The tests' own key and units; a game's come from its scene data.
inline const std::string kSdkKey = "test-sdk-key-5b1e77c2d9";
inline const std::string kBannerUnit = "test-max-banner-0a1b";
inline const std::string kInterUnit = "test-max-inter-2c3d";
inline const std::string kRewardedUnit = "test-max-rewarded-4e5f";
inline const std::string kAppOpenUnit = "test-max-appopen-6a7b";

inline const std::string kAdmobBannerUnit = "test-admob-banner-1f2e";
inline const std::string kAdmobMrecUnit = "test-admob-mrec-3d4c";
inline const std::string kAdmobInterUnit = "test-admob-inter-5b6a";
inline const std::string kAdmobRewardedUnit = "test-admob-rewarded-7988";

inline sdk::applovin::MaxSdkService& Max() { return sdk::applovin::Service(); }
inline sdk::admob::MobileAdsService& Admob() { return sdk::admob::Service(); }

// A reward action that counts its runs and notes the thread of the last one.
struct RewardProbe {
  int runs = 0;
  std::thread::id thread;
  AdsManager::Action Action() {
    return [this] {
      ++runs;
      thread = std::this_thread::get_id();
    };
  }
};

// The facade's second network: a double the test sets up, or the real adapter on the simulated
// service.
enum class SecondNetwork { Fake, Admob };

// The facade of the first scene on its object, with the mediation adapter on the simulated
// service (delivering on its own thread, at once or when pumped) and a second network made
// for the test or the real one on its simulated service. The kit's logs are on, so a failure
// anywhere reaches a log.
class AdsWorld : public AdsTest {
protected:
  explicit AdsWorld(sdk::Delivery delivery = sdk::Delivery::Threaded,
                    SecondNetwork second = SecondNetwork::Fake)
      : delivery(delivery), second(second) {
    engine::Prefs::SetInt("UseLogs", 1);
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

  // Lets the service threads answer everything asked of them so far.
  void Deliver() {
    for (int round = 0; round < 2; ++round)
      for (auto* thread : {&Max().Thread(), &Admob().Thread()}) {
        if (thread->GetDelivery() == sdk::Delivery::Pumped) {
          while (thread->PumpAll() > 0) {
          }
          continue;
        }
        ASSERT_TRUE(thread->WaitIdle());
      }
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
    Max().Thread().SetDelivery(delivery);
    Admob().Thread().SetDelivery(delivery);
    engine::GameObject& object = world.Create("Ads Manager");
    applovin = &object.AddComponent<AdNetworkAppLovin>();
    if (second == SecondNetwork::Fake)
      admob = &object.AddComponent<FakeAdNetwork>();
    else
      secondNetwork = &object.AddComponent<AdNetworkAdmob>();
    ads = &object.AddComponent<AdsManager>();
    ads->Applovin = applovin;
    ads->Admob = admob ? static_cast<AdNetworkBase*>(admob) : secondNetwork;
    ads->BannerID = kAdmobBannerUnit;
    ads->MrecID = kAdmobMrecUnit;
    ads->InterstitialID = kAdmobInterUnit;
    ads->RewardedID = kAdmobRewardedUnit;
    ads->MaxSDKKey = kSdkKey;
    ads->MaxBanner = kBannerUnit;
    ads->MaxInterstitial = kInterUnit;
    ads->MaxRewarded = kRewardedUnit;
    ads->MaxAppopen = kAppOpenUnit;
    world.Frame();
  }

  sdk::Delivery delivery;
  SecondNetwork second;
  AdsManager* ads = nullptr;
  AdNetworkAppLovin* applovin = nullptr;
  FakeAdNetwork* admob = nullptr;          // with SecondNetwork::Fake
  AdNetworkAdmob* secondNetwork = nullptr; // with SecondNetwork::Admob
};

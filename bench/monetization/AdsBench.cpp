#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/monetization/ads/AdNetworkAppLovin.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/services/RegisterMonetizationServicesTypes.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A second network with an interstitial always ready, whose show costs nothing: what is
// measured is the facade's own work.
class ReadyNetwork : public AdNetworkBase {
public:
  void Initialize() override {}
  bool HasInterstitial(bool) override { return true; }
  bool HasRewarded(bool) override { return true; }
  void ShowInterstitial() override { ++shown; }
  void ShowRewardedAd() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  long shown = 0;
};

// The facade with the mediation network not started, so that every request reaches the ready
// second network.
struct Facade {
  Facade() : clock(std::make_shared<engine::ManualClock>()), engine({CONVOY_ASSETS_DIR, clock}) {
    RegisterMonetizationServicesTypes();
    RegisterMonetizationAdsTypes();
    AdsManager::ResetForTests();
    auto& object = engine::GameObject::Create("Ads Manager");
    auto& applovin = object.AddComponent<AdNetworkAppLovin>();
    network = &object.AddComponent<ReadyNetwork>();
    ads = &object.AddComponent<AdsManager>();
    ads->Applovin = &applovin;
    ads->Admob = network;
    engine::Log::SetEnabled(false);
    // Past game time 0, which every interval covers.
    clock->Advance(1.0 / 64);
    engine.Step(1.0 / 64);
  }
  ~Facade() { AdsManager::ResetForTests(); }
  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine engine;
  ReadyNetwork* network = nullptr;
  AdsManager* ads = nullptr;
};

// Inside the interval: the request stops at the pacing test.
void ShowInterstitialRefusedByPacing(benchmark::State& state) {
  Facade facade;
  facade.ads->ShowInterstitial("GamePlay_Pause");
  for (auto _ : state)
    facade.ads->ShowInterstitial("GamePlay_Pause");
  if (facade.network->shown != 1) state.SkipWithError("a paced request was served");
}
BENCHMARK(ShowInterstitialRefusedByPacing);

// Out of the interval: both readiness checks, the timers and the show.
void ShowInterstitialServed(benchmark::State& state) {
  Facade facade;
  for (auto _ : state) {
    facade.ads->ResetInterstitialTime();
    facade.ads->ShowInterstitial("GamePlay_Pause");
  }
  if (facade.network->shown != static_cast<long>(state.iterations()))
    state.SkipWithError("a request was not served");
}
BENCHMARK(ShowInterstitialServed);

// The progression event's payload, escaped, in the shared builder.
void CustomEventJsonOfFourItems(benchmark::State& state) {
  const std::vector<std::string> data{"Progression", "Career", "Level_12", "Complete"};
  for (auto _ : state)
    benchmark::DoNotOptimize(AnalyticsManager::GetJsonFromParams(data));
}
BENCHMARK(CustomEventJsonOfFourItems);

} // namespace

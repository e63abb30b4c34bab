#pragma once
#include "engine/core/Objects.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "game/foundation/RegisterFoundationTypes.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"
#include "game/monetization/connectivity/RegisterMonetizationConnectivityTypes.hpp"
#include "game/monetization/consent/DefaultPreferences.hpp"
#include "game/monetization/consent/RegisterMonetizationConsentTypes.hpp"
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"
#include "game/monetization/startup/AppOpenStandby.hpp"
#include "game/monetization/startup/RegisterMonetizationStartupTypes.hpp"
#include "game/performance/RegisterPerformanceTypes.hpp"
#include "sdk/adjust/Adjust.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/firebase/Firebase.hpp"
#include "sdk/remoteconfig/RemoteConfig.hpp"
#include "tests/game/monetization/analytics/AnalyticsTestSupport.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

inline sdk::consent::ConsentService& Consent() { return sdk::consent::Service(); }

// The real "Splash" scene of assets/, on the manual clock, with the simulated services: the
// consent service answers when the test pumps it, the others on their own threads. The menu
// that follows is a stand-in scene of the test. The kit's logs are on unless a case says
// otherwise.
class SplashTest : public AnalyticsTest {
protected:
  SplashTest() {
    engine::RegisterUiTypes();
    RegisterFoundationTypes();
    RegisterMonetizationAdsTypes();
    RegisterMonetizationConsentTypes();
    RegisterMonetizationRatingTypes();
    RegisterMonetizationStartupTypes();
    RegisterMonetizationConnectivityTypes();
    RegisterPerformanceTypes();
    DefaultPreferences::ConnectConsentService();
    ResetProcess();
    engine::Prefs::SetInt("UseLogs", 1);
    world.scenes().AddSceneText("MainMenu", R"({"objects": [{"name": "MenuProbe"}]})");
  }
  ~SplashTest() override { ResetProcess(); }

  // A new process on the same device: the objects, the kit's statics and the services' memory
  // go; the settings stores and the consent service's knowledge of the device stay.
  void NextLaunch() {
    for (engine::Scene* scene : world.scenes().AllScenes())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        engine::DestroyImmediate(*root);
    ResetProcess();
    for (sdk::SimulatedService* service : std::vector<sdk::SimulatedService*>{
             &sdk::applovin::Service(), &sdk::admob::Service(), &sdk::firebase::Service(),
             &sdk::adjust::Service(), &sdk::appmetrica::Service(), &sdk::remoteconfig::Service()})
      service->Reset();
    Consent().Calls().Clear();
    Consent().Thread().SetDelivery(sdk::Delivery::Pumped);
  }

  static void ResetProcess() {
    ThreadDispatcher::ResetForTests();
    AdsManager::ResetForTests();
    AppOpenStandby::ResetForTests();
    AnalyticsManager::ResetForTests();
    FirebaseManager::hasInitialized = false;
    Consent().Thread().SetDelivery(sdk::Delivery::Pumped);
  }

  // Loads the first scene of the build list and runs its first frame, in which the gate starts.
  void Launch() {
    engine::SceneManager::LoadScene(0);
    world.Frame();
  }

  void Accept() {
    engine::Input::Script().Tap("AcceptBtn");
    world.Frames(2);
  }

  // The consent service answers what was asked of it so far, delays included; what that asks
  // next waits for the next round.
  void AnswerRound() { Consent().Thread().PumpAll(); }
  // The consent service answers everything, round after round.
  void ConsentAnswers() {
    while (Consent().Thread().PumpAll() > 0) {
    }
  }

  // Frames until `done` holds, at most `limit` seconds; the seconds that took (whole frames).
  double SecondsUntil(const std::function<bool()>& done, double limit = 30) {
    int frames = 0;
    while (!done() && frames < limit * 64) {
      world.Frame();
      ++frames;
    }
    return frames / 64.0;
  }

  static size_t Calls(sdk::SimulatedService& service, const char* call) {
    return service.Calls().Count(call);
  }
  static bool Pushed() { return Calls(sdk::adjust::Service(), "TrackThirdPartySharing") > 0; }
  static bool MaxStarted() { return Calls(sdk::applovin::Service(), "InitializeSdk") > 0; }
  static bool FirebaseStarted() {
    return Calls(sdk::firebase::Service(), "CheckAndFixDependenciesAsync") > 0;
  }
  static std::vector<std::string> Extras() {
    std::vector<std::string> texts;
    for (const auto& event : AppMetricaEvents())
      if (event["name"] == "Extras") texts.push_back(event["json"].get<std::string>());
    return texts;
  }
  static bool Reported() { return !Extras().empty(); }

  // The kit's log lines at one level ("logMessage", "logError"), in order.
  static std::vector<std::string> KitLines(const char* level) {
    std::vector<std::string> lines;
    for (const auto& call :
         sdk::android::Bridge().Calls().All(std::string("BVMonetization.") + level))
      lines.push_back(call.args["message"].get<std::string>());
    return lines;
  }
  static bool KitLogged(const char* level, const std::string& line) {
    const auto lines = KitLines(level);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // The Adjust sharing record's "google_dma" options of the latest push.
  static engine::Json LastDma() {
    return sdk::adjust::Service()
        .Calls()
        .Last("TrackThirdPartySharing")
        ->args["granularOptions"]["google_dma"];
  }

  static bool OnMenu() { return engine::SceneManager::GetActiveScene().name == "MainMenu"; }
  static engine::Ref<AdsManager> Ads() { return AdsManager::Instance(); }
  static bool Stored(const char* key) { return engine::Prefs::HasKey(key); }
  static int StoredInt(const char* key) { return engine::Prefs::GetInt(key, -1); }
};

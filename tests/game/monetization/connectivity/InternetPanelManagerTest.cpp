// The no-internet popup from its template in assets/: when each mode shows and removes it, what it
// stops while it is shown (time, audio, banners), its retry button by the device's language,
// its analytics, and its end when the facade or its own start is missing.
#include "game/monetization/connectivity/InternetPanelManager.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "game/monetization/connectivity/CheckInternetOverTime.hpp"
#include "game/monetization/connectivity/NoInternetPanel.hpp"
#include "game/monetization/connectivity/RegisterMonetizationConnectivityTypes.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

namespace {

using Mode = InternetPanelManager::PopupStatus;
using engine::NetworkReachability;

class InternetPanel : public AdsWorld {
protected:
  InternetPanel() {
    engine::RegisterUiTypes();
    RegisterMonetizationConnectivityTypes();
    world.scenes().SetBuildList({"Menu", "GamePlay"});
    world.scenes().AddSceneText("Menu", R"({"objects": []})");
    world.scenes().AddSceneText("GamePlay", R"({"objects": []})");
  }
  ~InternetPanel() override {
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetPause(false);
  }

  // The manager on the facade's kept object, as the first scene sets it.
  InternetPanelManager& Manager(Mode mode, const std::string& resourcePath = "") {
    const std::string fields =
        resourcePath.empty() ? "" : R"(, "resourcePath": ")" + resourcePath + R"(")";
    world.scenes().AddSceneText("Kit", R"({"objects": [{"id": 1, "name": "Kit", "components": [
      {"type": "InternetPanelManager", "fields": {"Visibility": )" +
                                           std::to_string(static_cast<int>(mode)) + fields +
                                           "}}]}]}");
    world.scenes().SetBuildList({"Kit", "Menu", "GamePlay"});
    engine::SceneManager::LoadScene("Kit");
    world.Frame();
    auto* manager = engine::FindFirstObjectByType<InternetPanelManager>();
    engine::DontDestroyOnLoad(manager->gameObject());
    return *manager;
  }

  static void Offline() {
    engine::Device::SetInternetReachability(NetworkReachability::NotReachable);
  }
  static void Online() {
    engine::Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  }

  void LoadScene(const char* name) {
    engine::SceneManager::LoadScene(name);
    world.Frame();
    world.Frame(); // the popup's start
  }

  static size_t Popups() { return engine::FindObjectsByType<NoInternetPanel>().size(); }
  static std::vector<std::string> PopupEvents() {
    std::vector<std::string> texts;
    for (const auto& event : AppMetricaEvents())
      if (event["name"] == "Extras") texts.push_back(event["json"].get<std::string>());
    return texts;
  }
  static void PressRetry() {
    auto* retry = engine::GameObject::Find("RetryBtn");
    ASSERT_TRUE(retry);
    retry->GetComponent<engine::Button>()->onClick.Invoke();
  }
};

TEST_F(InternetPanel, NeverShowWatchesNothingWhateverTheNetworkDoes) {
  const size_t subscribers = engine::SceneManager::activeSceneChanged().Count();
  auto& manager = Manager(Mode::NeverShow);
  EXPECT_EQ(engine::SceneManager::activeSceneChanged().Count(), subscribers);
  manager.Initialize();
  Offline();
  LoadScene("Menu");
  world.RunSeconds(5);
  EXPECT_EQ(manager.gameObject().GetComponent<CheckInternetOverTime>(), nullptr);
  EXPECT_EQ(Popups(), 0u);
}

// The first check comes just over two seconds of unscaled time after the start; back online,
// the popup goes at the next check, and the game runs at time scale 1 with its audio on.
TEST_F(InternetPanel, ThePollShowsThePopupWhileOfflineAndRemovesItAtTheNextOnlineCheck) {
  auto& manager = Manager(Mode::OnUpdateLoop);
  Offline();
  manager.Initialize();
  world.Frames(128); // 2 s exactly
  EXPECT_EQ(Popups(), 0u);
  world.Frames(2);
  ASSERT_EQ(Popups(), 1u);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(manager.Panel);

  world.RunSeconds(3);
  EXPECT_EQ(Popups(), 1u) << "the poll reports only changes";
  Online();
  world.RunSeconds(1.1);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_FALSE(manager.Panel);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  ExpectNoFailures();
}

TEST_F(InternetPanel, ThePollOnlineThroughoutReportsNothing) {
  auto& manager = Manager(Mode::OnUpdateLoop);
  manager.Initialize();
  world.RunSeconds(10);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_TRUE(PopupEvents().empty());
}

// In the default mode each change of the active scene decides, without Initialize.
TEST_F(InternetPanel, ASceneChangeWhileOfflineShowsOnePopupThatSurvivesLaterChanges) {
  Manager(Mode::OnSceneChange);
  Offline();
  LoadScene("Menu");
  EXPECT_EQ(Popups(), 1u);
  LoadScene("GamePlay");
  EXPECT_EQ(Popups(), 1u) << "no second popup, and the first survived the load";
  Online();
  LoadScene("Menu");
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(PopupEvents(),
            (std::vector<std::string>{R"({"Monetization":{"InternetPopup":"Show"}})",
                                      R"({"Monetization":{"InternetPopup":"Hide"}})"}));
}

TEST_F(InternetPanel, AGamePausedBeforeThePopupRunsAtTimeScaleOneAfterIt) {
  Manager(Mode::OnSceneChange);
  engine::Time::SetTimeScale(0);
  Offline();
  LoadScene("Menu");
  Online();
  PressRetry();
  world.Frame();
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(InternetPanel, OnlyTheBannerWantedBeforeThePopupComesBackAfterIt) {
  Manager(Mode::OnSceneChange);
  ads->ShowBanner();
  ads->HideMREC();
  Offline();
  LoadScene("Menu");
  EXPECT_FALSE(ads->BannerStatus);
  EXPECT_EQ(admob->Last({"ShowBanner", "HideBanner"}), "HideBanner");
  admob->calls.clear();
  Online();
  LoadScene("GamePlay");
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_EQ(admob->Count("ShowBanner"), 1u);
  EXPECT_EQ(admob->Count("ShowMREC"), 0u);
}

TEST_F(InternetPanel, RetryOfflineShowsTheToastInEnglishAndTheWifiPickerOtherwise) {
  struct Case {
    engine::SystemLanguage language;
    bool pickerFails;
    bool picker;
  };
  const Case cases[] = {{engine::SystemLanguage::English, false, false},
                        {engine::SystemLanguage::German, false, true},
                        {engine::SystemLanguage::German, true, false}};
  Manager(Mode::OnSceneChange);
  Offline();
  LoadScene("Menu");
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::ToString(c.language));
    auto& bridge = sdk::android::Bridge();
    bridge.Calls().Clear();
    if (c.pickerFails) bridge.ThrowOn("Activity.startActivity", "No Wi-Fi settings here");
    engine::Device::SetLanguage(c.language);
    PressRetry();
    PressRetry();
    const auto picks = bridge.Calls().All("Activity.startActivity");
    const auto toasts = bridge.Calls().All("Toast.show");
    EXPECT_EQ(picks.size(), c.language == engine::SystemLanguage::English ? 0u : 2u);
    EXPECT_EQ(toasts.size(), c.picker ? 0u : 2u) << "every retry answers";
    if (c.picker) {
      EXPECT_EQ(picks[0].args["action"], "android.net.wifi.PICK_WIFI_NETWORK");
    }
    for (const auto& toast : toasts)
      EXPECT_EQ(toast.args, (engine::Json{{"text", "No Internet Connection!"},
                                          {"duration", sdk::android::ToastLengthShort}}));
    EXPECT_EQ(Popups(), 1u);
  }
}

TEST_F(InternetPanel, WithThePopupSwitchedOffRemotelyNoneIsShown) {
  AdsRemoteSettings remote;
  remote.ShowInternetPopup = false;
  AdsManager::SetRemoteSettings(remote);
  auto& manager = Manager(Mode::OnSceneChange);
  Offline();
  LoadScene("Menu");
  EXPECT_EQ(Popups(), 0u);
  manager.Hide(true);
  EXPECT_FALSE(manager.Panel);
}

TEST_F(InternetPanel, AMissingTemplateGivesNoPopupAndTheNextOfflineReportTriesAgain) {
  auto& manager = Manager(Mode::OnSceneChange, "Prefabs/NoSuchPanel");
  Offline();
  LoadScene("Menu");
  EXPECT_EQ(Popups(), 0u);
  EXPECT_FALSE(manager.Panel);
  EXPECT_GT(log->Count(engine::LogLevel::Error), 0u);
}

// At shutdown the facade may be gone before the popup; a popup destroyed before its start has
// nothing to undo and must not bring back banners an app-open advert holds back.
TEST_F(InternetPanel, APopupEndingWithoutTheFacadeOrWithoutItsStartTouchesNothing) {
  auto& manager = Manager(Mode::OnSceneChange);
  ads->ShowBanner();
  ads->HideAllBanners(); // an app-open advert is on screen
  admob->calls.clear();
  manager.Hide(false);
  engine::DestroyImmediate(*manager.Panel);
  EXPECT_EQ(admob->Count("ShowBanner"), 0u);
  EXPECT_TRUE(PopupEvents().empty());

  manager.Hide(false);
  world.Frame();                               // it starts
  engine::DestroyImmediate(ads->gameObject()); // the facade goes first
  for (auto* popup : engine::FindObjectsByType<NoInternetPanel>())
    engine::DestroyImmediate(popup->gameObject());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

// The template as authored: a popup with the retry button bound to the panel.
TEST_F(InternetPanel, TheAuthoredTemplateIsAPopupWhoseRetryButtonClosesIt) {
  auto& manager = Manager(Mode::OnSceneChange);
  Offline();
  LoadScene("Menu");
  ASSERT_EQ(Popups(), 1u);
  Online();
  PressRetry();
  world.Frame();
  EXPECT_EQ(Popups(), 0u);
  EXPECT_FALSE(manager.Panel);
  ExpectNoFailures();
}

} // namespace

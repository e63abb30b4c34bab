// The advert test panel from its scene in assets/: its buttons drive the facade, its reward
// counter, the three-finger switch for app-open auto-show, its scene reload, the rewarded-advert
// button with its scene-bound event, and the event-system switch of screens loaded together.
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "engine/ui/Text.hpp"
#include "game/monetization/ads/RewardedAdAdapter.hpp"
#include "game/monetization/ads/TestAds.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

namespace {

using Calls = std::vector<std::string>;

class TestPanel : public AdsWorld {
protected:
  TestPanel() {
    engine::RegisterUiTypes();
    world.scenes().SetBuildList({"TestAds"});
  }

  void Open() {
    engine::SceneManager::LoadScene("TestAds");
    world.Frame();
  }

  static void Press(const char* button) {
    auto* object = engine::GameObject::Find(button);
    ASSERT_TRUE(object) << button;
    object->GetComponent<engine::Button>()->onClick.Invoke();
  }

  static std::string Counter() {
    return engine::GameObject::Find("RewardCounter")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(TestPanel, OpeningThePanelShowsTheBanner) {
  Open();
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_EQ(admob->Count("ShowBanner"), 1u);
  ExpectNoFailures();
}

TEST_F(TestPanel, EachButtonDrivesItsFacadeOperation) {
  struct Case {
    const char* button;
    Calls secondNetwork; // what the facade asks of the second network
  };
  const Case cases[] = {
      {"BannerHide", {"HideBanner"}},
      {"BannerDestroy", {"DestroyBanner"}},
      {"MrecShow", {"ShowMREC"}},
      {"MrecHide", {"HideMREC"}},
      {"MrecDestroy", {"DestroyMREC"}},
      {"ConsentForm", {}},
      {"Interstitial", {"HasInterstitial(true)", "ShowInterstitial"}},
  };
  admob->interstitialReady = true;
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    admob->calls.clear();
    Press(c.button);
    EXPECT_EQ(admob->calls, c.secondNetwork);
  }
  EXPECT_EQ(AnalyticsManager::PlacementName, "TestAds");

  ads->PrivacyPolicy = "https://example.org/privacy";
  Press("PrivacyPolicy");
  EXPECT_EQ(engine::Application::openedURLs().back(), "https://example.org/privacy");
  ExpectNoFailures();
}

TEST_F(TestPanel, EveryGrantedRewardCountsOnTheLabel) {
  admob->rewardedReady = true;
  Open();
  for (int i = 0; i < 2; ++i) {
    Press("Rewarded");
    ads->InvokeReward(); // the network grants it
  }
  EXPECT_EQ(admob->Count("ShowRewardedAd"), 2u);
  EXPECT_EQ(AnalyticsManager::PlacementName, "TestAds_Count");
  EXPECT_EQ(Counter(), "Reward Count : 2");
}

TEST_F(TestPanel, ThreeFingersSwitchAppOpenAutoShowOffOncePerPanel) {
  Open();
  applovin->ShowAppOpenOnLoad = true;
  auto& input = engine::Input::Script();
  input.TouchDown(0, {100, 100});
  input.TouchDown(1, {200, 100});
  world.Frame();
  EXPECT_TRUE(applovin->ShowAppOpenOnLoad) << "two fingers do nothing";
  input.TouchDown(2, {300, 100});
  world.Frame();
  EXPECT_FALSE(applovin->ShowAppOpenOnLoad);

  applovin->ShowAppOpenOnLoad = true;
  world.Frame();
  for (int finger : {0, 1, 2})
    input.TouchUp(finger);
  world.Frame();
  for (int finger : {0, 1, 2})
    input.TouchDown(finger, {100.0f * finger, 300});
  world.Frame();
  EXPECT_TRUE(applovin->ShowAppOpenOnLoad) << "once per panel";
}

// A reload makes a new panel with nothing counted; a reward that the old panel asked for and
// that arrives after it went counts on no panel.
TEST_F(TestPanel, AReloadedPanelStartsAtZeroAndALateRewardOfTheOldOneIsDropped) {
  admob->rewardedReady = true;
  Open();
  Press("Rewarded");
  Press("ReloadScene");
  world.Frame();
  ASSERT_TRUE(ads->gameObject().activeInHierarchy()) << "the facade survives the reload";
  ads->InvokeReward();
  EXPECT_EQ(Counter(), "Reward Count : 0");
  EXPECT_EQ(engine::FindObjectsByType<TestAds>().size(), 1u);
  ExpectNoFailures();
}

TEST_F(TestPanel, TheRewardedButtonRaisesItsEventOnlyWhenTheRewardIsGranted) {
  Open();
  Press("FreeCoins");
  EXPECT_EQ(AnalyticsManager::PlacementName, "TestAds_FreeCoins");
  ASSERT_EQ(engine::GameObject::Find("CoinsGranted"), nullptr) << "nothing ready: still pending";
  ads->InvokeReward();
  EXPECT_NE(engine::GameObject::Find("CoinsGranted"), nullptr);

  auto& bare = world.Spawn<RewardedAdAdapter>("Bare");
  bare.CallRewardedAd();
  ads->InvokeReward(); // no listeners: completes without effect
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial);
  ExpectNoFailures();
}

// Screens that each bring an event system: the screen's own stays off while another is current,
// is switched on alone, and is never switched off when it is the one that works.
TEST_F(TestPanel, TheScreensEventSystemIsOnOnlyWhenNoOtherIsCurrent) {
  Open();
  auto* own = engine::GameObject::Find("EventSystem")->GetComponent<engine::EventSystem>();
  EXPECT_TRUE(own->enabled()) << "loaded alone";
  EXPECT_EQ(engine::EventSystem::current(), own);

  world.scenes().AddSceneText("Working", R"({"objects": [{"id": 1, "name": "EventSystem",
    "components": [{"type": "EventSystem"}, {"type": "EventSystemEnabler",
      "fields": {"m_EventSystem": {"ref": 1, "component": "EventSystem"}}}]}]})");
  world.scenes().SetBuildList({"TestAds", "Working"});
  engine::SceneManager::LoadScene("Working");
  world.Frame();
  auto* only = engine::EventSystem::current();
  ASSERT_TRUE(only);
  EXPECT_TRUE(only->enabled()) << "the scene's only working event system stays on";

  auto& kept = world.Spawn<engine::EventSystem>("Kept");
  engine::DontDestroyOnLoad(kept.gameObject());
  engine::SceneManager::LoadScene("TestAds");
  world.Frame();
  own = engine::GameObject::Find("EventSystem")->GetComponent<engine::EventSystem>();
  EXPECT_FALSE(own->enabled()) << "another is current";
  EXPECT_EQ(engine::EventSystem::current(), &kept);
}

} // namespace

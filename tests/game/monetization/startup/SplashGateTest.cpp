// The start-up gate's edges on the real first scene: the loading percentage and its target, a
// missing template, callback or facade, the policy buttons and the standby overlay.
#include "engine/core/Objects.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Overlay.hpp"
#include "engine/ui/Text.hpp"
#include "game/monetization/consent/ConsentPreferences.hpp"
#include "game/monetization/rating/AppRating.hpp"
#include "game/monetization/rating/FakeRating.hpp"
#include "game/monetization/startup/SplashLoadingDummy.hpp"
#include "game/monetization/startup/SplashManager.hpp"
#include "game/monetization/startup/SplashPolicyPanel.hpp"
#include "tests/game/monetization/startup/SplashTestSupport.hpp"

#include <algorithm>

namespace {

// Each case puts the real first scene into some state, runs a counted number of frames and reads
// the outcome from the stored settings, the log, the active scene and the simulated services.
// Launch() brings the scene up as a player meets it; LoadOnly() stops before the first frame,
// because the gate and the loading display act on their fields from that frame on. Data changes
// therefore go between LoadOnly() and the first world.Frame(). The lookups search the scene afresh
// on each call, so they follow a reload, but Gate(), Loading() and Percentage() dereference what
// they find and need the first scene to be loaded.
class SplashGate : public SplashTest {
protected:
  // The policy was accepted on an earlier launch, which was not the installation's first.
  static void AcceptedBefore() {
    // With both values stored, loading begins in the first frame without a press on the panel.
    engine::Prefs::SetInt("PrivacyPolicy", 1);
    engine::Prefs::SetInt("FirstLaunch", 1);
  }

  // Loads the scene without running a frame, so a case can change its data before the gate.
  static void LoadOnly() { engine::SceneManager::LoadScene(0); }
  static SplashManager& Gate() { return *engine::FindFirstObjectByType<SplashManager>(); }
  static SplashLoadingDummy& Loading() {
    return *engine::FindFirstObjectByType<SplashLoadingDummy>();
  }
  static std::string Percentage() {
    return engine::GameObject::Find("LoadingPercentage")->GetComponent<engine::Text>()->text;
  }
  bool Menu() const { return OnMenu(); }
};

// A data check of what assets/ holds: the first scene of the build list and its panel template
// load without an error and are wired for a player to get through.
TEST_F(SplashGate, TheAuthoredFirstSceneAndItsPanelAreCompleteAndWired) {
  Launch();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Splash");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
  const auto ads = Ads();
  ASSERT_TRUE(ads);
  EXPECT_TRUE(ads->Applovin && ads->ConsentSettings && ads->RemoteConfig);
  EXPECT_TRUE(ads->Admob && ads->InternetPanel);
  EXPECT_FALSE(ads->PrivacyPolicy.empty());
  for (const auto* id :
       {&ads->MaxSDKKey, &ads->MaxBanner, &ads->MaxInterstitial, &ads->MaxRewarded,
        &ads->MaxAppopen, &ads->BannerID, &ads->MrecID, &ads->InterstitialID, &ads->RewardedID})
    EXPECT_FALSE(id->empty());
  EXPECT_EQ(ads->ConsentSettings->TestDeviceID.size(), 33u);

  const auto* panel = engine::FindFirstObjectByType<SplashPolicyPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->m_AcceptBtn && panel->m_PolicyBtn);
  EXPECT_TRUE(Gate().Callback);
  // Identity matters here, not just a set reference: the gate has to call the loading object of
  // this same scene.
  EXPECT_EQ(Gate().Callback.Get(), &Loading());
  EXPECT_TRUE(Loading().percentage);
  // A duration of zero or less would complete at once, so the authored one must be at least 1.
  EXPECT_GE(Loading().LoadingDuration, 1);
  EXPECT_LE(Loading().LoadingDuration, 100);
  // Index 0 is the gate's own scene and is refused as a target, and the upper bound is exclusive:
  // with five scenes in the build list, 1 to 4 pass.
  EXPECT_GT(Loading().SceneToLoadIndex, 0);
  EXPECT_LT(Loading().SceneToLoadIndex, engine::SceneManager::sceneCountInBuildSettings());
  const auto* preferences = engine::FindFirstObjectByType<ConsentPreferences>();
  ASSERT_NE(preferences, nullptr);
  EXPECT_TRUE(preferences->LoadingPanel && preferences->SettingsBtn);
}

// Made at start-up, the prompt is there for a player whose first completed level is in Free
// mode as much as for one who starts a Career.
TEST_F(SplashGate, TheRatingPromptAndReviewServiceAreMadeAtStartUpAndLiveOnPastTheMenu) {
  Launch();
  const auto prompt = FakeRating::instance;
  ASSERT_TRUE(prompt);
  ASSERT_TRUE(AppRating::instance);
  // Loading the menu by name goes round the gate, so the case needs neither an accepted policy nor
  // a finished loading time.
  engine::SceneManager::LoadScene("MainMenu");
  world.Frames(2);
  // Comparing the pointers shows that the same prompt survived; a replacement made by the menu
  // would also be non-null.
  EXPECT_EQ(FakeRating::instance.Get(), prompt.Get());
  EXPECT_TRUE(AppRating::instance);
}

TEST_F(SplashGate, ThePercentageCountsGameTimeAndTheMenuLoadsInTheFrameAfterHundred) {
  AcceptedBefore();
  LoadOnly();
  Loading().LoadingDuration = 1;
  world.Frame();
  // A frame is 1/64 s, so with a duration of 1 the first frame gives 1.56, shown without its
  // fraction as 1%. After 32 frames it is exactly 50% and after 64 exactly 100%.
  EXPECT_EQ(Percentage(), "1%");
  world.Frames(31);
  EXPECT_EQ(Percentage(), "50%");
  world.Frames(32);
  EXPECT_EQ(Percentage(), "100%");
  EXPECT_FALSE(Menu()) << "100% stays on screen for one frame";
  world.Frame();
  EXPECT_TRUE(Menu());
}

TEST_F(SplashGate, ABadTargetIsRefusedWithAnErrorAndNoDurationCompletesAtOnce) {
  struct Case {
    int index;
    float duration;
    bool loads;
    const char* error;
  };
  // A negative duration behaves like zero. The refused indices cover both sides of the range 0 to
  // 4 and the gate's own scene.
  const Case cases[] = {
      {1, 0, true, nullptr},
      {1, -3, true, nullptr},
      {5, 0, false, "scene index 5 is outside the build list (0 to 4)"},
      {-1, 0, false, "scene index -1 is outside the build list"},
      {0, 0, false, "scene index 0 is this scene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    NextLaunch();
    log->Clear();
    AcceptedBefore();
    LoadOnly();
    Loading().SceneToLoadIndex = c.index;
    Loading().LoadingDuration = c.duration;
    world.Frame();
    // Even a refused target reaches 100%; the index only decides what happens in the frame after.
    EXPECT_EQ(Percentage(), "100%");
    world.Frame();
    EXPECT_EQ(Menu(), c.loads);
    world.Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.loads ? "MainMenu" : "Splash")
        << "no reload of the gate";
    // The cases that load have no expected text, so the log is not checked for them.
    if (c.error) {
      EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.error));
    }
  }
}

TEST_F(SplashGate, ATargetWithoutASceneFileFailsWithAClearErrorAndTheGateDoesNotComeBack) {
  // The authored target index is left alone. It is 1, which now names MissingMenu: the index is
  // within the two-entry list, so the failure comes from reading the scene and not from the range
  // check.
  world.scenes().SetBuildList({"Splash", "MissingMenu"});
  AcceptedBefore();
  LoadOnly();
  Loading().LoadingDuration = 0;
  world.Frames(3);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Scene 'MissingMenu' has no readable scene"));
  // One more second of frames gives a retry or a return to the gate time to show itself.
  world.Frames(64);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MissingMenu");
  EXPECT_EQ(engine::FindFirstObjectByType<SplashManager>(), nullptr);
  EXPECT_TRUE(Ads()) << "the run-long services go on";
}

TEST_F(SplashGate, WithoutItsTemplateThePolicyCanStillBeAcceptedOnAPlainScreen) {
  LoadOnly();
  Gate().resourcePath = "Prefabs/No Such Panel";
  world.Frame();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no usable policy panel"));
  world.Frame();
  ASSERT_NE(engine::Overlay::Current().FindLast("Accept"), nullptr);
  // Consent must not be requested before the policy is accepted; the count rises to one only after
  // the press below.
  EXPECT_EQ(Calls(Consent(), "Update"), 0u);

  engine::Overlay::Current().PressButton("Accept");
  world.Frame();
  EXPECT_EQ(StoredInt("PrivacyPolicy"), 1);
  EXPECT_EQ(Calls(Consent(), "Update"), 1u);
  world.Frame();
  EXPECT_EQ(engine::Overlay::Current().FindLast("Accept"), nullptr);
}

TEST_F(SplashGate, AMissingCallbackOrFacadeIsLoggedAndThePolicyIsStillAccepted) {
  LoadOnly();
  Gate().Callback = nullptr;
  // The facade has to be gone before the first frame, so that the gate never finds one.
  engine::DestroyImmediate(Ads()->gameObject());
  world.Frame();
  Accept();
  EXPECT_EQ(StoredInt("PrivacyPolicy"), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "SplashManager: there is no advert facade"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "SplashManager: Callback is not set"));
  EXPECT_EQ(engine::FindFirstObjectByType<SplashPolicyPanel>(), nullptr) << "the panel is hidden";
}

TEST_F(SplashGate, ThePolicyButtonsOpenTheAddressAndTheGateStaysUp) {
  Launch();
  engine::Input::Script().Tap("PolicyBtn");
  world.Frames(2);
  EXPECT_EQ(engine::Application::openedURLs().back(), Ads()->PrivacyPolicy);
  EXPECT_NE(engine::FindFirstObjectByType<SplashPolicyPanel>(), nullptr);
  // Reading the policy is not accepting it: the key must be absent altogether, not merely 0.
  EXPECT_FALSE(engine::Prefs::HasKey("PrivacyPolicy"));

  // The address is emptied only after the first button has opened it, so the second button,
  // pressed after acceptance, meets a missing address and answers with a toast.
  Ads()->PrivacyPolicy.clear();
  Accept();
  engine::Input::Script().Tap("PrivacyPolicyButton");
  world.Frames(2);
  ASSERT_TRUE(sdk::android::Bridge().LastToast());
  EXPECT_EQ(sdk::android::Bridge().LastToast()->text, "PrivacyPolicy is missing!");
}

TEST_F(SplashGate, TheStandbyOverlayTakesTheFirstTouchAfterOneSecondAndStaysGoneForTheRun) {
  world.scenes().AddSceneText("MainMenu", R"({"objects": [
    {"name": "MenuStandby", "components": [{"type": "AppOpenStandby"}]}]})");
  AcceptedBefore();
  Launch();
  ASSERT_TRUE(Ads()->Applovin->ShowAppOpenOnLoad) << "the gate armed the app-open advert";
  engine::GameObject* standby = engine::GameObject::Find("Standby");
  ASSERT_NE(standby, nullptr);
  engine::Input::Script().TouchDown(0, {400, 400});
  // Half a second with the finger down, then 40 frames without it, make 72 frames or 1.125 s. Only
  // the new touch after that hides the overlay, and it does so within one frame.
  world.Frames(32);
  EXPECT_TRUE(standby->activeSelf()) << "a touch in the first second is not taken";
  engine::Input::Script().TouchUp(0);
  world.Frames(40);
  EXPECT_TRUE(standby->activeSelf());
  engine::Input::Script().TouchDown(0, {400, 400});
  world.Frame();
  EXPECT_FALSE(standby->activeSelf());
  EXPECT_FALSE(Ads()->Applovin->ShowAppOpenOnLoad) << "no app-open advert shows by itself";
  engine::Input::Script().TouchUp(0);

  // The menu load replaces the first scene's objects, so the standby pointer is not used from here
  // on.
  SecondsUntil([this] { return Menu(); });
  world.Frame();
  // The search has to include inactive objects, because the copy it looks for has already switched
  // itself off.
  const auto copies = engine::FindObjectsByType<AppOpenStandby>(true);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FALSE(copies[0]->gameObject().activeSelf()) << "a later copy hides itself";
}

} // namespace

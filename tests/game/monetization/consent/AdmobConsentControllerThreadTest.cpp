// The consent controller while the consent service answers on its own thread, at once: the
// answer and the time limit race, and the gathering still completes exactly once.
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/consent/DefaultPreferences.hpp"
#include "game/monetization/consent/RegisterMonetizationConsentTypes.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <atomic>
#include <optional>
#include <string>

namespace {

using sdk::Outcome;

class AdmobConsentControllerThread : public ServicesTest {
protected:
  AdmobConsentControllerThread() {
    RegisterMonetizationConsentTypes();
    DefaultPreferences::ConnectConsentService();
    ThreadDispatcher::Initialize();
  }
};

TEST_F(AdmobConsentControllerThread, AnAnswerRacingTheTimeLimitCompletesTheGatheringOnce) {
  auto& consent = sdk::consent::Service();
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    engine::Prefs::DeleteAll();
    consent.Reset();
    consent.SetInEea(true);
    // The form answers after a short real delay while the frames run the wait out; either may
    // come first.
    consent.Script().Queue("LoadAndShowConsentFormIfRequired",
                           Outcome::Delay(0.0005 * (round % 8), Outcome::Success()));
    auto& controller = world.Spawn<AdmobConsentController>("Consent");
    std::atomic<int> completions{0};
    controller.GatherConsent(false, false,
                             [&](const std::optional<std::string>&) { ++completions; });
    controller.StartRoutine(controller.WaitForConsentForm());
    for (int frame = 0; frame < 40; ++frame)
      world.Frame(1.0 / 3.0);
    ASSERT_TRUE(consent.Thread().WaitIdle());
    world.Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::Prefs::GetInt("UMP_initializeAds", 0), 1);
    // Whichever came first, the finished form's choice is what stays stored.
    EXPECT_EQ(engine::Prefs::GetInt("UMP_isPersonalized", -1), 1);
    engine::DestroyImmediate(controller.gameObject());
  }
}

TEST_F(AdmobConsentControllerThread, AnUpdateErrorStoresNoGatheringAndDeniesUntilOneSucceeds) {
  auto& consent = sdk::consent::Service();
  consent.Script().Queue("Update", Outcome::Error(1, "down"));
  auto& controller = world.Spawn<AdmobConsentController>("Consent");
  std::atomic<int> completions{0};
  controller.GatherConsent(false, false, [&](const std::optional<std::string>&) { ++completions; });
  ASSERT_TRUE(consent.Thread().WaitIdle());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(controller.CanInitializeAds());
  EXPECT_FALSE(AdmobConsentController::isPersonalized());

  // The next start, outside the EEA: adverts may be requested and a fresh reading returns.
  controller.GatherConsent(false, false, [&](const std::optional<std::string>&) { ++completions; });
  ASSERT_TRUE(consent.Thread().WaitIdle());
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(controller.CanInitializeAds());
  EXPECT_TRUE(AdmobConsentController::isPersonalized());
  EXPECT_FALSE(AdmobConsentController::isEurArea());
}

} // namespace

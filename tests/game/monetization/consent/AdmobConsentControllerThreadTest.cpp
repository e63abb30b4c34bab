// The consent controller while the consent service answers on its own thread, at once: the
// answer and the time limit race, and the gathering still completes exactly once.
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/consent/DefaultPreferences.hpp"
#include "game/monetization/consent/RegisterMonetizationConsentTypes.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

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

TEST_F(AdmobConsentControllerThread,
       AnUpdateErrorStoresNoGatheringAndDeniesUntilOneSucceedsWithTheFlagsAsStored) {
  auto& consent = sdk::consent::Service();
  consent.Script().Queue("Update", Outcome::Error(1, "down"));
  auto& controller = world.Spawn<AdmobConsentController>("Consent");
  std::atomic<int> completions{0};
  controller.GatherConsent(false, false, [&](const std::optional<std::string>&) { ++completions; });
  ASSERT_TRUE(consent.Thread().WaitIdle());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(controller.CanInitializeAds());
  EXPECT_FALSE(AdmobConsentController::isPersonalized());

  // The next start, outside the EEA: adverts may be requested, the gathering ends and the flags
  // stay as stored.
  controller.GatherConsent(false, false, [&](const std::optional<std::string>&) { ++completions; });
  ASSERT_TRUE(consent.Thread().WaitIdle());
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(controller.CanInitializeAds());
  EXPECT_FALSE(AdmobConsentController::isPersonalized());
  EXPECT_FALSE(AdmobConsentController::isEurArea());
}

// A form's answer is read from the TCF values it leaves: each purpose position on its own, and
// the values of gdprApplies that are not 1.
TEST_F(AdmobConsentControllerThread, ThePurposesTheRuleReadsDecideAloneAndOnlyGdprAppliesOneIsEea) {
  struct Case {
    std::string purposes;
    int gdprApplies;
    bool personalized;
    bool eea;
  };
  std::vector<Case> cases;
  for (int position = 0; position < 12; ++position) {
    const bool read = position <= 3 || position == 6 || position == 8 || position == 9;
    std::string purposes(12, '1');
    purposes[position] = '0';
    cases.push_back({purposes, 1, !read, true});
  }
  cases.push_back({"1111111111", 0, true, false});
  cases.push_back({"1111111111", 2, true, false});
  cases.push_back({"1111111111", -1, true, false});
  auto& consent = sdk::consent::Service();
  auto& controller = world.Spawn<AdmobConsentController>("Consent");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purposes + " gdprApplies " + std::to_string(c.gdprApplies));
    consent.SetPurposeConsents(c.purposes);
    consent.SetGdprApplies(c.gdprApplies);
    std::atomic<int> answers{0};
    controller.ShowPrivacyOptionsForm([&](const std::optional<std::string>&) { ++answers; });
    ASSERT_TRUE(consent.Thread().WaitIdle());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(AdmobConsentController::isPersonalized(), c.personalized);
    EXPECT_EQ(AdmobConsentController::isEurArea(), c.eea);
  }
}

} // namespace

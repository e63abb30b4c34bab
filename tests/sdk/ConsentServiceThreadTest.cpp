/*
 * Checks the consent service's path from a region to an answer, a status and stored preferences.
 * Update settles whether consent is required, and LoadAndShowConsentFormIfRequired then obtains it
 * and writes the player's choices. Both answer through a callback on the service thread, which the
 * fixture collects under a lock. Tests read the status and the preferences once that thread is
 * idle; in pumped delivery they must also pump it first.
 */
#include "sdk/consent/ConsentService.hpp"

#include "SdkTestSupport.hpp"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace sdk::consent;
using sdk::Delivery;
using sdk::Outcome;

// The default preferences as the service leaves them, and the thread that wrote them.
class RecordingPreferences : public DefaultPreferences {
public:
  void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
  // Numbers are stored as text so that both kinds of value can be compared in one map; an integer
  // 1 becomes "1".
  void SetInt(const std::string& key, int value) override { Put(key, std::to_string(value)); }

  // Returns a copy made under the lock, so the caller can go through it while the service thread
  // writes.
  std::map<std::string, std::string> Values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }
  // Set under the lock but read directly, so a test reads it after Heards has waited for the
  // service thread.
  std::thread::id writer;

private:
  void Put(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    writer = std::this_thread::get_id();
  }
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

// One answer as the caller heard it.
struct Heard {
  // Empty when the service answered without an error.
  std::optional<std::string> error;
  std::thread::id thread;
};

class ConsentServiceThread : public sdk::test::SdkTest {
protected:
  void SetUp() override {
    SdkTest::SetUp();
    Service().SetDefaultPreferences(preferences);
  }
  void TearDown() override {
    // The service is shared by the tests, so it lets go of this test's preferences before the base
    // fixture is torn down.
    Service().SetDefaultPreferences(nullptr);
    SdkTest::TearDown();
  }

  // The callback writes into the fixture through this, so the answer must arrive while the test is
  // alive. It copies the message because the error is only passed by reference.
  ConsentAnswer Listen() {
    return [this](const std::optional<FormError>& error) {
      std::lock_guard lock(mutex);
      heard.push_back(
          {error ? std::optional(error->message) : std::nullopt, std::this_thread::get_id()});
    };
  }
  // Waits for the service thread before copying, so answers due by then are included, in the order
  // they arrived. In pumped delivery it returns just what has been pumped so far.
  std::vector<Heard> Heards() {
    EXPECT_TRUE(Service().Thread().WaitIdle());
    std::lock_guard lock(mutex);
    return heard;
  }

  std::shared_ptr<RecordingPreferences> preferences = std::make_shared<RecordingPreferences>();
  std::mutex mutex;
  std::vector<Heard> heard;
};

TEST_F(ConsentServiceThread, OutsideTheEeaAdvertsCanBeRequestedWithoutAForm) {
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Unknown);
  Service().Update({true, std::nullopt}, Listen());
  Service().LoadAndShowConsentFormIfRequired(Listen());
  const auto answers = Heards();
  ASSERT_EQ(answers.size(), 2u);
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_EQ(answer.thread, Service().Thread().WorkerId());
  }
  EXPECT_TRUE(Service().CanRequestAds());
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(Service().GetPrivacyOptionsRequirementStatus(),
            PrivacyOptionsRequirementStatus::NotRequired);
  EXPECT_TRUE(preferences->Values().empty()) << "no form, no TCF values";
  // Without debug settings the recorded call holds the age tag alone, with no empty keys for the
  // rest.
  EXPECT_EQ(Service().Calls().Last("Update")->args,
            (nlohmann::ordered_json{{"tagForUnderAgeOfConsent", true}}));
}

TEST_F(ConsentServiceThread, InTheEeaTheFormAnswerLeavesThePlayersChoicesInThePreferences) {
  Service().SetInEea(true);
  Service().SetPurposeConsents("1111011111");
  Service().Update({}, Listen());
  // Update alone does not open the way for adverts in the EEA: consent is only known to be
  // required until the form has been answered.
  ASSERT_EQ(Heards().size(), 1u);
  EXPECT_FALSE(Service().CanRequestAds());
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Required);

  Service().LoadAndShowConsentFormIfRequired(Listen());
  ASSERT_EQ(Heards().size(), 2u);
  EXPECT_TRUE(Service().CanRequestAds());
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(Service().GetPrivacyOptionsRequirementStatus(),
            PrivacyOptionsRequirementStatus::Required);
  EXPECT_EQ(preferences->Values(),
            (std::map<std::string, std::string>{{"IABTCF_PurposeConsents", "1111011111"},
                                                {"IABTCF_gdprApplies", "1"}}));
  EXPECT_EQ(preferences->writer, Service().Thread().WorkerId());

  Service().Update({}, Listen());
  // Called for its wait; the answers themselves are not needed here.
  Heards();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained) << "kept for later starts";
}

TEST_F(ConsentServiceThread, DebugGeographyDecidesTheRegionAndIsRecordedWithTheTestDevices) {
  // The region is not set with SetInEea here, so the Required status comes from the debug
  // geography.
  Service().Update({false, ConsentDebugSettings{DebugGeography::EEA, {"ABC_"}}}, Listen());
  Heards();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Required);
  EXPECT_EQ(Service().Calls().Last("Update")->args,
            (nlohmann::ordered_json{{"tagForUnderAgeOfConsent", false},
                                    {"debugGeography", "EEA"},
                                    {"testDeviceHashedIds", {"ABC_"}}}));
}

TEST_F(ConsentServiceThread, ScriptedErrorsDelaysSilenceAndALateSecondAnswer) {
  Service().Thread().SetDelivery(Delivery::Pumped);
  // Each Update call takes the next queued outcome: the first fails, the second stays silent and
  // the third succeeds after a delay.
  Service().Script().Queue("Update", Outcome::Error(3, "network down"));
  Service().Script().Queue("Update", Outcome::Never());
  Service().Script().Queue("Update", Outcome::Delay(60, Outcome::Success()));
  Service().Update({}, Listen());
  Service().Update({}, Listen());
  // Placed just before the third Update so that this call, and not an earlier one, gets the extra
  // answer.
  Service().RepeatNextAnswer("Update", Outcome::Delay(30, Outcome::Error(4, "again")));
  Service().Update({}, Listen());

  Service().Thread().Pump();
  auto answers = Heards();
  ASSERT_EQ(answers.size(), 1u) << "the delayed answers wait";
  EXPECT_EQ(answers[0].error, "network down");

  // Also delivers the delayed answers. The repeat has the shorter delay, 30 against 60, yet still
  // comes after the answer it follows. One error, one success and one repeat make three.
  Service().Thread().PumpAll();
  answers = Heards();
  ASSERT_EQ(answers.size(), 3u) << "one never answers";
  EXPECT_EQ(answers[1].error, std::nullopt);
  EXPECT_EQ(answers[2].error, "again") << "the second answer comes after the first";
}

} // namespace

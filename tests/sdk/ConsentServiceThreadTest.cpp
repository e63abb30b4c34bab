/*
 * Runs the consent service through its public calls and checks the answers callers hear, the
 * default preferences, the status getters and the call record. Answers and preference writes come
 * from the service's worker thread, so the fixture guards what it collects with a mutex, and the
 * tests read answers through Heards, which first waits for the worker. The list of answers grows
 * through a whole test, restarts included, so expected sizes and indexes count from the test's
 * beginning. The later tests reset the service over a kept, missing or hand-written record to see
 * what a new start makes of it.
 */
#include "sdk/consent/ConsentService.hpp"

#include "SdkTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <fstream>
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
  // Stored as decimal text so that one map holds both kinds: the int 1 is compared below as "1".
  void SetInt(const std::string& key, int value) override { Put(key, std::to_string(value)); }

  // Hands out a copy made under the lock, so the caller can compare it while the worker is free to
  // write again.
  std::map<std::string, std::string> Values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }
  // Keeps the last writer only. It is set under the mutex but read without it, so read it only
  // after Heards has seen the worker go idle.
  std::thread::id writer;

private:
  void Put(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    writer = std::this_thread::get_id();
  }
  // Mutable because Values is const and still has to lock.
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

// One answer as the caller heard it.
struct Heard {
  // Empty when the answer carried no error; of an error only the message is kept.
  std::optional<std::string> error;
  std::thread::id thread;
};

class ConsentServiceThread : public sdk::test::SdkTest {
protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The fixture keeps its share of the pointer, so a test reads the very object the service
    // writes to.
    Service().SetDefaultPreferences(preferences);
  }
  void TearDown() override {
    // The service is not a member of the fixture, so it has to let go of this test's preferences
    // before the next test.
    Service().SetDefaultPreferences(nullptr);
    SdkTest::TearDown();
  }

  // Every callback made here appends to the same list, so entries stand in the order of the
  // answers, not of the requests. The callback holds a bare pointer to the fixture and must not
  // run after it is gone.
  ConsentAnswer Listen() {
    return [this](const std::optional<FormError>& error) {
      std::lock_guard lock(mutex);
      heard.push_back(
          {error ? std::optional(error->message) : std::nullopt, std::this_thread::get_id()});
    };
  }
  std::vector<Heard> Heards() {
    // Wait first, lock second: the callback takes the same mutex, so waiting with it held would
    // block the worker and it could never go idle. With pumped delivery an idle worker may still
    // hold undelivered answers, and those are missing from the result.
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
  // Sent without waiting for the update's answer; each of the two calls still answers once.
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
  EXPECT_EQ(Service().Calls().Last("Update")->args,
            (nlohmann::ordered_json{{"tagForUnderAgeOfConsent", true}}));
}

TEST_F(ConsentServiceThread, InTheEeaTheFormAnswerLeavesThePlayersChoicesInThePreferences) {
  Service().SetInEea(true);
  // The single 0 among the ones makes the value recognisable: the same text must come back from
  // the preferences below.
  Service().SetPurposeConsents("1111011111");
  Service().Update({}, Listen());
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

  // A further update in the EEA must not put an obtained consent back to Required.
  Service().Update({}, Listen());
  Heards();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained) << "kept for later starts";
}

TEST_F(ConsentServiceThread, DebugGeographyDecidesTheRegionAndIsRecordedWithTheTestDevices) {
  // SetInEea is not called here, so Required can only come from the debug geography; the first
  // test gets NotRequired without it.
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
  // The three updates below take these outcomes in order: an error at once, silence, and a success
  // after 60.
  Service().Script().Queue("Update", Outcome::Error(3, "network down"));
  Service().Script().Queue("Update", Outcome::Never());
  Service().Script().Queue("Update", Outcome::Delay(60, Outcome::Success()));
  Service().Update({}, Listen());
  Service().Update({}, Listen());
  // Has to stand right before the third update, whose answer it repeats. Its 30 is less than 60,
  // yet the repeat arrives second, because it follows the first answer.
  Service().RepeatNextAnswer("Update", Outcome::Delay(30, Outcome::Error(4, "again")));
  Service().Update({}, Listen());

  Service().Thread().Pump();
  auto answers = Heards();
  ASSERT_EQ(answers.size(), 1u) << "the delayed answers wait";
  EXPECT_EQ(answers[0].error, "network down");

  // Delivers the waiting answers whatever their delay: one already heard plus the success and its
  // repeat makes three.
  Service().Thread().PumpAll();
  answers = Heards();
  ASSERT_EQ(answers.size(), 3u) << "one never answers";
  EXPECT_EQ(answers[1].error, std::nullopt);
  EXPECT_EQ(answers[2].error, "again") << "the second answer comes after the first";
}

// A start as a new process of the same device: the script and memory go, the data folder stays.
void Restart() {
  Service().Reset();
  // The region went with the reset, and a service without it counts as outside the EEA.
  Service().SetInEea(true);
}

TEST_F(ConsentServiceThread, AnAnsweredFormIsReportedAtTheNextStartWithoutAForm) {
  Service().SetInEea(true);
  Service().Update({}, Listen());
  Heards(); // the form follows the update's answer, as the kit asks for it
  Service().LoadAndShowConsentFormIfRequired(Listen());
  ASSERT_EQ(Heards().size(), 2u);
  EXPECT_EQ(Service().FormsShown(), 1);

  Restart();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained) << "before the update";
  EXPECT_TRUE(Service().CanRequestAds());
  EXPECT_EQ(Service().GetPrivacyOptionsRequirementStatus(),
            PrivacyOptionsRequirementStatus::Required);
  Service().Update({}, Listen());
  Heards();
  Service().LoadAndShowConsentFormIfRequired(Listen());
  const auto answers = Heards();
  // Two answers from each start, as the restart does not clear the fixture's list; the new ones
  // are at 2 and 3.
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[2].error, std::nullopt);
  EXPECT_EQ(answers[3].error, std::nullopt);
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained);
  // The count starts again at the reset, so 0 means that this start showed no form.
  EXPECT_EQ(Service().FormsShown(), 0);
}

TEST_F(ConsentServiceThread, WithoutADataFolderTheConsentLastsAsLongAsTheProcess) {
  // With an empty path there is nowhere to keep the record, so the restart below comes back to
  // Unknown.
  sdk::SetDataFolder({});
  Service().SetInEea(true);
  Service().Update({}, Listen());
  Heards();
  Service().LoadAndShowConsentFormIfRequired(Listen());
  Heards();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained);
  Restart();
  EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Unknown);
}

// What a start in the EEA makes of the record an earlier start left.
TEST_F(ConsentServiceThread, AStartInTheEeaShowsTheFormUnlessTheStoredRecordSaysObtained) {
  struct Case {
    const char* name;
    std::optional<std::string> record; // none: no file
    ConsentStatus beforeUpdate;
    bool form;
    bool warning;
  };
  // A missing file is an ordinary first start and logs nothing, while an empty or malformed one
  // logs a warning; both begin as Unknown and show the form. A valid NotRequired record is
  // reported until the update finds the EEA, and then the form is shown too.
  const Case cases[] = {
      {"nothing stored", std::nullopt, ConsentStatus::Unknown, true, false},
      {"answered", R"({"consentStatus":"Obtained","eea":true,"formAnswered":true})",
       ConsentStatus::Obtained, false, false},
      {"stored outside the EEA",
       R"({"consentStatus":"NotRequired","eea":false,"formAnswered":false})",
       ConsentStatus::NotRequired, true, false},
      {"not JSON", "{\"consentStatus\":\"Obt", ConsentStatus::Unknown, true, true},
      {"empty", "", ConsentStatus::Unknown, true, true},
      {"not an object", "[1]", ConsentStatus::Unknown, true, true},
      {"unknown status", R"({"consentStatus":"Granted","eea":true,"formAnswered":true})",
       ConsentStatus::Unknown, true, true},
      {"field missing", R"({"consentStatus":"Obtained","eea":true})", ConsentStatus::Unknown, true,
       true},
      {"field of another type", R"({"consentStatus":"Obtained","eea":1,"formAnswered":true})",
       ConsentStatus::Unknown, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round ends with a stored answer, so the folder is emptied before the next record is
    // laid down.
    std::filesystem::remove_all(folder_);
    if (c.record) {
      std::filesystem::create_directories(folder_);
      // The temporary stream closes at the end of the statement, so the whole record is on disk
      // before the restart.
      std::ofstream(folder_ / "consent.json") << *c.record;
    }
    // Opened before the restart to catch a warning given while the record is read, and anew for
    // each case so that none carries over.
    engine::ScopedLogCapture log;
    Restart();
    EXPECT_EQ(Service().GetConsentStatus(), c.beforeUpdate);
    EXPECT_EQ(log->Contains(engine::LogLevel::Warning, "consent.json"), c.warning);
    Service().Update({}, Listen());
    Heards();
    Service().LoadAndShowConsentFormIfRequired(Listen());
    Heards();
    EXPECT_EQ(Service().FormsShown(), c.form ? 1 : 0);
    EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained);

    // A second restart shows that the answer also replaced a malformed record.
    Restart();
    EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Obtained) << "the answer is stored";
  }
}

} // namespace

// The first scene as a player meets it: the policy gate, consent with its form and time limits,
// the consent push, the services started one second apart, the reports and the menu.
#include "engine/core/Display.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Overlay.hpp"
#include "engine/ui/Text.hpp"
#include "game/monetization/consent/ConsentPreferences.hpp"
#include "game/monetization/startup/SplashLoadingDummy.hpp"
#include "game/monetization/startup/SplashPolicyPanel.hpp"
#include "sdk/DataFolder.hpp"
#include "tests/game/monetization/startup/SplashTestSupport.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using sdk::Outcome;

// One frame of the manual clock. 1/64 is exact in binary, so whole seconds are sums of whole
// frames and the tests below can compare times with EXPECT_EQ.
constexpr double kFrame = 1 / 64.0;

// Builds the exact text of the consent report, so it is compared as a string: "True" and
// "Obtained" give {"Monetization":{"PersonalizedAds":{"True":"Obtained"}}}.
std::string PersonalizedReport(const char* personalized, const char* status) {
  return std::string(R"({"Monetization":{"PersonalizedAds":{")") + personalized + R"(":")" +
         status + R"("}}})";
}
const std::string kVersionReport = R"({"Monetization":{"Version":"3.0.0"}})";

engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }

// Adds to SplashTest the finished first launch that the later-launch cases start from, and the
// expected values they compare with.
class SplashSceneThread : public SplashTest {
protected:
  // A first launch outside the EEA, accepted and through to the reports.
  void FirstLaunchDone() {
    // The order matters: the panel must be up before the accept press, and the consent service
    // answers only when pumped. The last round delivers what was still asked for by the time of
    // the reports, so nothing of it hangs over into the next launch.
    Launch();
    Accept();
    ConsentAnswers();
    SecondsUntil(Reported);
    ConsentAnswers();
  }

  // The record LastDma() is compared with. The values are the strings "0" and "1", and one choice
  // fills both the personalisation and the user data field.
  static engine::Json Dma(const char* eea, const char* personalization) {
    return {
        {"eea", eea}, {"ad_personalization", personalization}, {"ad_user_data", personalization}};
  }

  // Errors can arrive by two ways, the kit's log over the Android bridge and the engine's own log,
  // so both are checked. The streamed front() is evaluated only when the expectation fails, that
  // is, when the list has an entry.
  void ExpectNoErrors() {
    const auto errors = KitLines("logError");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  }
};

TEST_F(SplashSceneThread,
       FirstLaunchGathersConsentThroughTheFormThenStartsTheServicesOneSecondApart) {
  Consent().SetInEea(true);
  Launch();
  ASSERT_NE(engine::FindFirstObjectByType<SplashPolicyPanel>(), nullptr);
  EXPECT_NE(Find("MonetizationDebugger"), nullptr);
  world.RunSeconds(3);
  EXPECT_EQ(Calls(Consent(), "Update"), 0u) << "nothing of the kit starts before the accept press";
  EXPECT_FALSE(Pushed() || Calls(sdk::remoteconfig::Service(), "FetchConfigs") > 0);
  EXPECT_EQ(Find("LoadingPercentage")->GetComponent<engine::Text>()->text, "");

  // Accept() runs two frames after the tap, enough for the panel to go and for the first calls to
  // the consent and remote config services to be made.
  Accept();
  EXPECT_EQ(StoredInt("PrivacyPolicy"), 1);
  EXPECT_EQ(engine::FindFirstObjectByType<SplashPolicyPanel>(), nullptr) << "hidden";
  EXPECT_EQ(Calls(sdk::remoteconfig::Service(), "FetchConfigs"), 1u);
  ASSERT_EQ(Calls(Consent(), "Update"), 1u);
  EXPECT_EQ(Consent().Calls().Last("Update")->args,
            (engine::Json{{"tagForUnderAgeOfConsent", false}}));

  // One round only: it answers the update but not the form, which is asked for by the end of the
  // following frame. ConsentAnswers() here could go on to answer the form as well.
  AnswerRound(); // consent is required: the form comes up
  world.Frame();
  EXPECT_EQ(Calls(Consent(), "LoadAndShowConsentFormIfRequired"), 1u);
  // Four seconds stay below the ten-second limit of an unanswered form, so a push in this time
  // could only mean that the start did not wait.
  world.RunSeconds(4);
  EXPECT_FALSE(Pushed()) << "the start waits for the form";

  ConsentAnswers(); // all ten purposes consented
  // Exactly one frame: the answer given in the pump takes effect on the next frame, not inside the
  // pump.
  EXPECT_EQ(SecondsUntil(Pushed), kFrame);
  EXPECT_EQ(LastDma(), Dma("1", "1"));
  EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), true);
  EXPECT_FALSE(MaxStarted());
  // Each SecondsUntil counts from where the one before it stopped, so these are gaps and not times
  // since the push: mediation network at 1 s, Firebase at 2 s, reports at 4 s.
  EXPECT_EQ(SecondsUntil(MaxStarted), 1.0);
  EXPECT_EQ(SecondsUntil(FirebaseStarted), 1.0);
  EXPECT_EQ(SecondsUntil(Reported), 2.0) << "the second network's second lies between";
  EXPECT_EQ(Extras(),
            (std::vector<std::string>{PersonalizedReport("True", "Obtained"), kVersionReport}));
  EXPECT_EQ(StoredInt("UMP_initializeAds"), 1);
  EXPECT_EQ(StoredInt("UMP_isPersonalized"), 1);
  EXPECT_EQ(StoredInt("UMP_isEurArea"), 1);
  EXPECT_TRUE(KitLogged("logMessage", "Consent is gathered with status : Obtained"));
  EXPECT_TRUE(KitLogged("logMessage", "isPersonalized = True, isEurArea = True"));

  // SecondsUntil gives up silently after 30 seconds, so the condition is checked again on the next
  // line.
  SecondsUntil(OnMenu);
  EXPECT_TRUE(OnMenu());
  EXPECT_TRUE(Ads()) << "the facade lives on";
  ExpectNoErrors();
}

TEST_F(SplashSceneThread, SecondLaunchPassesTheGateAtOnceAndPushesTheStoredConsentWithoutWaiting) {
  FirstLaunchDone();
  NextLaunch();
  // With no answer ever coming to the update, a push in this launch can rest only on what the
  // first launch stored.
  Consent().Script().SetDefault("Update", Outcome::Never()); // a slow service does not matter

  Launch();
  EXPECT_EQ(engine::FindFirstObjectByType<SplashPolicyPanel>(), nullptr);
  EXPECT_EQ(Find("MonetizationDebugger"), nullptr);
  EXPECT_EQ(Find("LoadingPercentage")->GetComponent<engine::Text>()->text, "0%");
  EXPECT_TRUE(Pushed()) << "in the frame the gate passed";
  // Outside the EEA the first launch stored "personalised" without a form, hence eea "0" with
  // personalisation "1".
  EXPECT_EQ(LastDma(), Dma("0", "1"));
  EXPECT_EQ(SecondsUntil(MaxStarted), 1.0);
  // Three seconds after the mediation network, four after the push: the same spacing as on a first
  // launch.
  EXPECT_EQ(SecondsUntil(Reported), 3.0);
  EXPECT_EQ(Extras(), (std::vector<std::string>{PersonalizedReport("True", "NotRequired")}))
      << "the version report goes once per app version";

  // A second call in the same run must only log the error. The update count of 1 below covers this
  // launch alone, because NextLaunch cleared the recorded calls.
  Ads()->Initialize_AdNetworks();
  EXPECT_TRUE(KitLogged("logError", "Ads v3.0.0 already Initialized"));
  EXPECT_EQ(Calls(Consent(), "Update"), 1u);
}

TEST_F(SplashSceneThread, OnASmallDeviceTheMediationNetworkStaysOffAndItsSecondStillPasses) {
  FirstLaunchDone();
  NextLaunch();
  // The memory size and the remote setting are put in place after NextLaunch, which resets the
  // kit's statics, and before Launch, in whose first frame the push is already made.
  engine::Device::OverrideSystemMemorySize(2048);
  AdsRemoteSettings remote;
  remote.ShowMediationOn2GB = false;
  AdsManager::SetRemoteSettings(remote);
  Launch();
  ASSERT_TRUE(Pushed());
  // Two seconds from the push, as on a large device: the network's own second passes empty. By now
  // its usual start at 1 s is over, so the check below it is not made too early.
  EXPECT_EQ(SecondsUntil(FirebaseStarted), 2.0);
  EXPECT_FALSE(MaxStarted());
  EXPECT_FALSE(Ads()->OnMaxBannerLoaded()) << "no banner routing without the network";
}

TEST_F(SplashSceneThread, ThePersonalisedAndEeaFlagsFollowTheTcfValues) {
  // One row is one first launch. The purposes hold one character per purpose, counted from the
  // left: in "1110111111" the fourth is 0, so purpose 4 is refused.
  struct Case {
    bool inEea;
    const char* purposes;
    const char* personalized;
    const char* eea;
  };
  const Case cases[] = {
      {true, "1111111111", "1", "1"},  // all consented
      {true, "1111011111", "1", "1"},  // purpose 5 is not looked at
      {true, "1110111111", "0", "1"},  // purpose 4 refused
      {true, "111111111", "0", "1"},   // nine purposes
      {false, "0000000000", "1", "0"}, // no form: a fresh install's reading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.purposes);
    // Clearing the stored settings makes each row a first launch again. Otherwise the gate would
    // pass at once and the push would use the consent of the row before.
    engine::Prefs::DeleteAll();
    NextLaunch();
    Consent().Reset();
    // Set again after Reset, so that answers still come only when the test pumps them.
    Consent().Thread().SetDelivery(sdk::Delivery::Pumped);
    Consent().SetInEea(c.inEea);
    Consent().SetPurposeConsents(c.purposes);
    Launch();
    Accept();
    ConsentAnswers();
    // The frame between the two rounds lets the kit ask for the form once the update is answered.
    // Outside the EEA no form is asked for.
    world.Frame();
    ConsentAnswers();
    SecondsUntil(Pushed);
    EXPECT_EQ(LastDma(), Dma(c.eea, c.personalized));
    EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), std::string(c.personalized) == "1");
    EXPECT_EQ(Calls(Consent(), "LoadAndShowConsentFormIfRequired") > 0, c.inEea);
  }
}

// A failure is never taken for consent: the run goes on non-personalised, and only a timeout
// counts as a gathering that ended.
TEST_F(SplashSceneThread, FailuresAndTimeoutsStartTheServicesNonPersonalisedAndCompleteOnce) {
  // One way for the gathering to fail. A time of -1 means the test gives no answer round for that
  // step, since the elapsed time is never negative.
  struct Case {
    const char* name;
    Outcome update;
    Outcome form;
    double updateAt; // seconds after the accept press at which the service answers each
    double formAt;
    double waited; // seconds from the accept press to the push
    const char* error;
    // Whether "UMP_initializeAds" is expected in the settings afterwards: true for the two
    // timeouts, false for the two errors.
    bool gathered;
  };
  const Case cases[] = {
      {"update error", Outcome::Error(2, "offline"), Outcome::Success(), 1, -1, 1,
       "Consent UpdateError : offline", false},
      {"form error", Outcome::Success(), Outcome::Error(5, "no webview"), 0, 3, 3,
       "Consent ShowError : no webview", false},
      {"no update", Outcome::Never(), Outcome::Success(), 0, -1, 5,
       "Consent Timeout : Failed to get consent info within 5 seconds.", true},
      {"no form answer", Outcome::Success(), Outcome::Never(), 0, 0, 10,
       "Consent Timeout : Failed to get consent info within 10 seconds.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    // DeleteAll also removed the switch set by the fixture, and this test reads the kit's log
    // lines.
    engine::Prefs::SetInt("UseLogs", 1);
    NextLaunch();
    // NextLaunch does not reset the bridge, and KitLines reads from it. Without this the error of
    // the row before would show up in the exact comparison below.
    sdk::android::Bridge().Calls().Clear();
    Consent().Reset();
    Consent().Thread().SetDelivery(sdk::Delivery::Pumped);
    Consent().SetInEea(true);
    Consent().Script().Queue("Update", c.update);
    Consent().Script().Queue("LoadAndShowConsentFormIfRequired", c.form);
    Launch();
    Accept();
    engine::Time::SetTimeScale(0); // the time limits count unscaled time
    double waited = 0;
    // The 12 seconds lie beyond the longest limit of 10, so a missing push ends the loop and fails
    // the time check.
    for (; !Pushed() && waited < 12; waited += kFrame) {
      // Half a frame of tolerance picks exactly one pass: for 1 s it is the pass at 64/64, while
      // its neighbours are a whole frame away. The answer is given before the frame that handles
      // it.
      if (std::abs(waited - c.updateAt) < kFrame / 2) AnswerRound();
      if (std::abs(waited - c.formAt) < kFrame / 2) AnswerRound();
      world.Frame();
    }
    engine::Time::SetTimeScale(1);
    // The 0.1 s, about six frames, allows for the two frames Accept() ran before the counting
    // began.
    EXPECT_NEAR(waited, c.waited, 0.1);
    // The device is in the EEA, yet a failed gathering pushes and stores "0" for the area as well
    // as for personalisation.
    EXPECT_EQ(LastDma(), Dma("0", "0"));
    EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), false);
    EXPECT_EQ(StoredInt("UMP_isPersonalized"), 0);
    EXPECT_EQ(StoredInt("UMP_isEurArea"), 0);
    EXPECT_EQ(Stored("UMP_initializeAds"), c.gathered) << "a later start asks again";
    world.Frame();
    // The whole list is compared, so a second error, such as a timeout following a service error,
    // would fail the row.
    EXPECT_EQ(KitLines("logError"), std::vector<std::string>{c.error});
    EXPECT_FALSE(KitLogged("logMessage", "Consent is gathered with status : Required"));
  }
}

TEST_F(SplashSceneThread,
       AFormAnsweredAfterTheTimeoutStoresTheChoiceForTheNextStartButCompletesNoMore) {
  Consent().SetInEea(true);
  // Delays of real time: only the test's last pump, standing in for the seconds, delivers them.
  Consent().Script().Queue("LoadAndShowConsentFormIfRequired",
                           Outcome::Delay(12, Outcome::Success()));
  // The update succeeds at once and is then answered a second time, to show that a repeated answer
  // starts no second gathering.
  Consent().RepeatNextAnswer("Update", Outcome::Delay(13, Outcome::Success()));
  Launch();
  Accept();
  // Pump and not AnswerRound: PumpAll would deliver the delayed answers too, and the form would be
  // answered before the time limit.
  Consent().Thread().Pump(); // the update, at once: the form comes up
  const double waited = SecondsUntil(Pushed);
  EXPECT_NEAR(waited, 10, 0.1);
  EXPECT_EQ(LastDma(), Dma("0", "0"));

  ConsentAnswers(); // the form, 12 s after it came up, and a second update answer
  world.Frames(2);
  ConsentAnswers();
  SecondsUntil(Reported);
  EXPECT_EQ(Calls(sdk::adjust::Service(), "TrackThirdPartySharing"), 1u) << "pushed once";
  EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), false);
  EXPECT_EQ(
      KitLines("logError"),
      std::vector<std::string>{"Consent Timeout : Failed to get consent info within 10 seconds."})
      << "one completion";
  EXPECT_FALSE(KitLogged("logMessage", "Consent is gathered with status : Obtained"));
  // The run and the store differ on purpose: this run stays non-personalised as it was pushed,
  // while the late consent to all purposes waits in the settings.
  EXPECT_EQ(StoredInt("UMP_isPersonalized"), 1) << "the player's answer, for the next start";
  EXPECT_EQ(StoredInt("UMP_isEurArea"), 1);
}

// A refusal made after a failed gathering, by either way a player can make one, is what every
// later start tells every service: Adjust, Firebase, the mediation network and each request of
// the second network.
TEST_F(SplashSceneThread, ARefusalAfterAFailedGatheringStandsForEveryLaterStart) {
  struct Case {
    const char* name;
    bool formError; // else: the update fails and its late second answer brings up the form
  };
  for (const Case c : {Case{"form error, then privacy options", true},
                       Case{"update error, then a late form", false}}) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    NextLaunch();
    Consent().Reset();
    Consent().Thread().SetDelivery(sdk::Delivery::Pumped);
    Consent().SetInEea(true);
    Consent().SetPurposeConsents("0000000000");
    if (c.formError) {
      Consent().Script().Queue("LoadAndShowConsentFormIfRequired", Outcome::Error(5, "no webview"));
    } else {
      Consent().Script().Queue("Update", Outcome::Error(2, "offline"));
      Consent().RepeatNextAnswer("Update", Outcome::Delay(20, Outcome::Success()));
    }
    Launch();
    // Set after Launch, since the object comes with the scene. The long loading keeps the first
    // scene, and with it the privacy options, in place until the refusal is made.
    engine::FindFirstObjectByType<SplashLoadingDummy>()->LoadingDuration = 100;
    Accept();
    AnswerRound(); // the form comes up, or the update fails
    world.Frame();
    AnswerRound(); // the form fails, or nothing more for now
    SecondsUntil(Pushed);
    if (c.formError) engine::FindFirstObjectByType<ConsentPreferences>()->OpenSettings();
    ConsentAnswers(); // the refusal: the privacy options, or the late form
    // A late form takes two steps: the update's answer brings it up in these frames, and only the
    // next round answers it. The last two frames let the refusal be stored.
    world.Frames(2);
    ConsentAnswers();
    world.Frames(2);
    EXPECT_EQ(StoredInt("UMP_isPersonalized"), 0);

    // Two starts, because the first one could itself overwrite the stored refusal; only the second
    // would show that.
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      NextLaunch();
      Launch();
      // At most one second of frames. The service is answered in each of them, so fresh answers
      // have every chance to replace the stored refusal.
      for (int frame = 0; frame < 64 && !Pushed(); ++frame) {
        ConsentAnswers();
        world.Frame();
      }
      ASSERT_TRUE(Pushed());
      EXPECT_EQ(LastDma(), Dma("1", "0"));
      EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), false);
      SecondsUntil(Reported);
      // The second network answers on its own thread, so its calls are read only once that thread
      // is idle and two more frames have run.
      ASSERT_TRUE(sdk::admob::Service().Thread().WaitIdle());
      world.Frames(2);
      EXPECT_EQ(
          sdk::firebase::Service().Calls().Last("SetConsent")->args["consent"]["AdPersonalization"],
          "Denied");
      // Without a recorded load the loop below would check nothing and pass.
      ASSERT_TRUE(sdk::admob::Service().Calls().Last("RewardedAd.Load"));
      for (const auto& load : sdk::admob::Service().Calls().All("RewardedAd.Load"))
        EXPECT_EQ(load.args["extras"]["npa"], "1");
      // rfind from position 0 is a "starts with" test: the answer must be "False", and the status
      // behind it is left open.
      EXPECT_EQ(Extras().front().rfind(R"({"Monetization":{"PersonalizedAds":{"False":)", 0), 0u)
          << Extras().front();
    }
  }
}

// A later launch, offline: the gate passes at once, but the routine polls until it is online.
TEST_F(SplashSceneThread, OfflineAtTheStartTheRoutinePollsEachSecondAndStartsNothingUntilOnline) {
  FirstLaunchDone();
  NextLaunch();
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Launch();
  // Half a second past the third poll, so coming online now is noticed only at the fourth, 0.5 s
  // later.
  world.RunSeconds(3.5);
  EXPECT_EQ(Calls(Consent(), "Update") + Calls(sdk::remoteconfig::Service(), "FetchConfigs"), 0u);
  EXPECT_FALSE(Pushed() || MaxStarted() || FirebaseStarted());
  engine::Device::SetInternetReachability(
      engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_NEAR(SecondsUntil(Pushed), 0.5, 2 * kFrame) << "at the poll of the fourth second";
  EXPECT_EQ(Calls(Consent(), "Update"), 1u);
  EXPECT_EQ(Calls(sdk::remoteconfig::Service(), "FetchConfigs"), 1u);
  EXPECT_EQ(SecondsUntil(MaxStarted), 1.0);
}

TEST_F(SplashSceneThread, ThePrivacyOptionsButtonReopensTheChoicesAndPushesThemAtOnce) {
  Consent().SetInEea(true);
  FirstLaunchDone();
  NextLaunch();
  Launch();
  engine::FindFirstObjectByType<SplashLoadingDummy>()->LoadingDuration = 100;
  auto* preferences = engine::FindFirstObjectByType<ConsentPreferences>();
  ASSERT_NE(preferences, nullptr);
  const auto loading = preferences->LoadingPanel;
  EXPECT_TRUE(preferences->SettingsBtn->gameObject().activeSelf())
      << "privacy options are required in the EEA";
  // This launch has already pushed the stored consent, so the pushes made by the button are
  // counted from here.
  const size_t pushes = Calls(sdk::adjust::Service(), "TrackThirdPartySharing");

  // Purpose 4 is withdrawn. The area stays "1" in the next push and only personalisation turns
  // "0".
  Consent().SetPurposeConsents("1110111111");
  engine::Input::Script().Tap("PrivacySettingsButton");
  world.Frames(2);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(Calls(Consent(), "ShowPrivacyOptionsForm"), 1u);
  ConsentAnswers();
  world.Frame();
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(Calls(sdk::adjust::Service(), "TrackThirdPartySharing"), pushes + 1);
  EXPECT_EQ(LastDma(), Dma("1", "0"));
  EXPECT_EQ(sdk::applovin::Service().HasUserConsent(), false);

  // A form that fails must close the loading panel and push nothing: the count below is still the
  // one after the first tap.
  Consent().Script().Queue("ShowPrivacyOptionsForm", Outcome::Error(7, "form gone"));
  engine::Input::Script().Tap("PrivacySettingsButton");
  world.Frames(2);
  ConsentAnswers();
  world.Frame();
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(KitLogged("logError", "Failed to show privacy options with error : form gone"));
  EXPECT_EQ(Calls(sdk::adjust::Service(), "TrackThirdPartySharing"), pushes + 1);

  Consent().Script().Queue("ShowPrivacyOptionsForm", Outcome::Never());
  engine::Input::Script().Tap("PrivacySettingsButton");
  world.Frames(2);
  // The two checks bracket the limit: the panel is still up after about 9.9 seconds and gone by
  // about 10.1.
  world.RunSeconds(9.9);
  EXPECT_TRUE(loading->activeSelf());
  world.RunSeconds(0.2);
  EXPECT_FALSE(loading->activeSelf()) << "an unanswered form lets go";
}

TEST_F(SplashSceneThread, OutsideTheEeaThePrivacyOptionsButtonStaysHidden) {
  FirstLaunchDone();
  NextLaunch();
  Launch();
  EXPECT_FALSE(
      engine::FindFirstObjectByType<ConsentPreferences>()->SettingsBtn->gameObject().activeSelf());
}

TEST_F(SplashSceneThread, FivePressesInTheCornerOnARunThatShowsThePanelSwitchTheLogsOn) {
  // The fixture switches the logs on, so the key is removed first. StoredInt gives -1 for a
  // missing key, so the 1 at the end comes from the presses.
  engine::Prefs::DeleteKey("UseLogs");
  Launch();
  for (int i = 0; i < 5; ++i) {
    // The last pixel of the screen in both directions, with a frame after each press so that the
    // five are seen one by one.
    engine::Overlay::Current().PressAt({static_cast<float>(engine::Display::Width() - 1),
                                        static_cast<float>(engine::Display::Height() - 1)});
    world.Frame();
  }
  EXPECT_EQ(StoredInt("UseLogs"), 1);
}

TEST_F(SplashSceneThread, NoAdvertisingIdKeyOrUnitIdReachesALogLineOrAJournal) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("convoy-splash-secrets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  sdk::SetDataFolder(folder);
  sdk::android::Bridge().SetAdvertisingId("adid-4b9f-11ee-be56-0242ac120002");
  Consent().SetInEea(true);
  Launch();
  // The flags are set between Launch, which brings the facade up, and Accept, which starts the
  // consent update that reads them.
  Ads()->TestAds = true; // the mediation network registers this device by its advertising id
  Ads()->IsForFamily = true;
  Accept();
  EXPECT_EQ(Consent().Calls().Last("Update")->args,
            (engine::Json{{"tagForUnderAgeOfConsent", true},
                          {"debugGeography", "EEA"},
                          {"testDeviceHashedIds", {Ads()->ConsentSettings->TestDeviceID}}}));
  ConsentAnswers();
  world.Frame();
  ConsentAnswers();
  SecondsUntil(Reported);
  ConsentAnswers();
  world.Frames(4);
  // Shows that the advertising id really was in use. Otherwise its absence from the texts would
  // prove nothing.
  EXPECT_TRUE(sdk::applovin::Service().Calls().Count("SetTestDeviceAdvertisingIds") > 0);

  // Gathers the captured log lines and the content of every file in the data folder into one text
  // to search.
  std::string written;
  for (const auto& line : log->Lines())
    written += line.message + "\n";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    written += text.str();
  }
  // Put back and removed before the assertions below, because a failing ASSERT leaves the test at
  // once and would skip the clean-up.
  sdk::SetDataFolder({});
  std::filesystem::remove_all(folder);
  ASSERT_NE(written.find("Initializing Ads v3.0.0"), std::string::npos) << "the logs were on";
  for (const std::string& secret :
       {std::string("adid-4b9f-11ee-be56-0242ac120002"), Ads()->MaxSDKKey, Ads()->MaxBanner,
        Ads()->MaxInterstitial, Ads()->MaxRewarded, Ads()->MaxAppopen, Ads()->BannerID,
        Ads()->MrecID, Ads()->InterstitialID, Ads()->RewardedID}) {
    // An empty string is found in every text, so an id that is not set is reported here as such
    // and not as a leak.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
}

} // namespace

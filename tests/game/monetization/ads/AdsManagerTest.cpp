// The advert facade on the main thread: one facade per run, what the game wants of banners and
// MRECs, interruptions, requests that find nothing ready, the offline rewarded request, the
// first-launch app-open rule, the privacy link, device memory and the mediation start rule.
// The mediation adapter is on the scene but never started, so only the second network serves.
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderState.hpp"
#include "sdk/DataFolder.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Calls = std::vector<std::string>;

// Each test calls one AdsManager and reads the result from its public state and from the call
// names that the FakeAdNetwork double notes. The double's ready flags decide what the facade is
// told, and its call list keeps growing, so tests clear it once the setup is done and look at the
// last step alone. Rebuild replaces the facade and its adapters while the stored preferences and
// the static remote settings stay, which is how a test prepares state for a facade that has yet to
// wake. The scene-data tests near the end start without a facade and make their own.
class AdsManagerTest : public AdsWorld {
protected:
  // The banner calls the second network received, in order.
  Calls BannerCalls() const {
    // The filter matches parts of the noted names, so "HideMREC" stays and "HasInterstitial(true)"
    // goes. Order is kept because the tests compare whole sequences.
    Calls banner;
    for (const auto& call : admob->calls)
      if (call.find("Banner") != std::string::npos || call.find("MREC") != std::string::npos)
        banner.push_back(call);
    return banner;
  }
};

// The first facade has to stay the instance, since the other tests and the game reach it through
// Instance(). The frame before the checks lets a removal that waits for the end of the frame take
// effect.
TEST_F(AdsManagerTest, TheFirstFacadeStaysAndACopyInAReloadedSceneRemovesItsOwnObject) {
  world.Spawn<AdsManager>("Ads Manager (copy)");
  world.Frame();
  EXPECT_EQ(AdsManager::Instance().Get(), ads);
  EXPECT_EQ(engine::GameObject::Find("Ads Manager (copy)"), nullptr);
}

TEST_F(AdsManagerTest, StartKeepsTheScreenAwakeAndStartsTheDispatcher) {
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_NE(engine::GameObject::Find("Thread Dispatcher"), nullptr);
}

TEST_F(AdsManagerTest, WakingSwitchesTheEngineLogByTheStoredLogSwitch) {
  for (int useLogs : {0, 1}) {
    SCOPED_TRACE(useLogs);
    engine::Prefs::SetInt("UseLogs", useLogs);
    // The log is first set to the opposite of the stored switch, so the check passes only if
    // waking wrote the value. With UseLogs 0, for example, the log goes in enabled and must come
    // out disabled.
    engine::Log::SetEnabled(useLogs == 0);
    Rebuild();
    EXPECT_EQ(engine::Log::IsEnabled(), useLogs == 1);
  }
}

TEST_F(AdsManagerTest, BeforeTheMediationNetworkStartsTheBannerComesFromTheSecondNetwork) {
  ads->ShowBanner();
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_EQ(BannerCalls(), Calls{"ShowBanner"});
  EXPECT_EQ(MaxCalls("CreateBanner"), 0u) << "a network that has not started creates nothing";

  ads->HideBanner();
  ads->DestroyBanner();
  EXPECT_FALSE(ads->BannerStatus);
  // The list was not cleared after the show, so this also proves that hiding and destroying each
  // reach the network once and in that order.
  EXPECT_EQ(BannerCalls(), (Calls{"ShowBanner", "HideBanner", "DestroyBanner"}));
}

TEST_F(AdsManagerTest, AnInterruptionBringsBackTheBannerButNotAnUnwantedMrec) {
  ads->ShowBanner();
  admob->calls.clear();
  ads->HideAllBanners();
  EXPECT_FALSE(ads->BannerStatus);
  // Both hides are sent although no MREC was ever shown. What comes back is decided by the
  // remembered wishes, not by which hides went out.
  EXPECT_EQ(BannerCalls(), (Calls{"HideBanner", "HideMREC"}));

  admob->calls.clear();
  ads->ResumeAllBanners();
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_FALSE(ads->MrecStatus);
  EXPECT_EQ(BannerCalls(), Calls{"ShowBanner"});
}

// What the game last asked for comes back, however the interruptions nest.
TEST_F(AdsManagerTest, NestedInterruptionsBringBackWhatTheGameLastAskedFor) {
  enum class Step { HideAll, ShowBanner, HideBanner, ShowMrec, HideMrec, DestroyMrec };
  // The two "before" flags are what the game wants when the interruption starts, and the two
  // "after" flags are what one single resume must bring back.
  struct Case {
    const char* name;
    bool bannerBefore;
    bool mrecBefore;
    std::vector<Step> during; // after the first HideAllBanners
    bool bannerAfter;
    bool mrecAfter;
  };
  // In the first case the second HideAll finds both statuses already false. Saving those over the
  // held wishes would lose them, so the banner and the MREC must still return. In the second case
  // HideBanner withdraws the held wish, and the HideAll after it must not revive it. One resume
  // ends any depth of nesting here; interruptions are not counted.
  const Case cases[] = {
      {"a second interruption inside the first", true, true, {Step::HideAll}, true, true},
      {"a banner hidden meanwhile", true, false, {Step::HideBanner, Step::HideAll}, false, false},
      {"a banner asked for meanwhile",
       false,
       false,
       {Step::HideAll, Step::ShowBanner},
       true,
       false},
      {"an MREC asked for, then a nested one",
       false,
       false,
       {Step::ShowMrec, Step::HideAll},
       false,
       true},
      {"an MREC hidden meanwhile", false, true, {Step::HideMrec}, false, false},
      {"an MREC destroyed meanwhile", true, true, {Step::DestroyMrec, Step::HideAll}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one facade, so each starts with nothing held back and then sets both wishes
    // explicitly, hiding what the case does not want.
    ads->ResumeAllBanners();
    c.bannerBefore ? ads->ShowBanner() : ads->HideBanner();
    c.mrecBefore ? ads->ShowMREC() : ads->HideMREC();
    // This is the outer interruption that every case has; the steps in `during` run inside it.
    ads->HideAllBanners();
    for (Step step : c.during) {
      switch (step) {
      case Step::HideAll:
        ads->HideAllBanners();
        break;
      case Step::ShowBanner:
        ads->ShowBanner();
        break;
      case Step::HideBanner:
        ads->HideBanner();
        break;
      case Step::ShowMrec:
        ads->ShowMREC();
        break;
      case Step::HideMrec:
        ads->HideMREC();
        break;
      case Step::DestroyMrec:
        ads->DestroyMREC();
        break;
      }
    }
    // Calls made during the steps are dropped, so the counts below come from the resume alone. A
    // banner asked for during the interruption must still be shown once by the resume.
    admob->calls.clear();
    ads->ResumeAllBanners();
    EXPECT_EQ(ads->BannerStatus, c.bannerAfter);
    EXPECT_EQ(ads->MrecStatus, c.mrecAfter);
    EXPECT_EQ(admob->Count("ShowBanner"), c.bannerAfter ? 1u : 0u);
    EXPECT_EQ(admob->Count("ShowMREC"), c.mrecAfter ? 1u : 0u);
  }
}

// A resume has to use up what the interruption held back. If the held wish survived the first
// resume, the second would bring back a banner that the game has since hidden.
TEST_F(AdsManagerTest, AResumeWithNothingHeldBackChangesNothing) {
  ads->ShowBanner();
  ads->HideAllBanners();
  ads->ResumeAllBanners();
  ads->HideBanner();
  admob->calls.clear();
  ads->ResumeAllBanners();
  EXPECT_FALSE(ads->BannerStatus) << "the game hid the banner after the interruption ended";
  EXPECT_TRUE(admob->calls.empty());
}

TEST_F(AdsManagerTest, RepositioningDestroysBothBannersOnlyForANewPlaceOrWidthAndKeepsTheWish) {
  ads->ShowBanner();
  admob->calls.clear();
  // Bottom and Full are the facade's defaults, so this request changes nothing and must not cost
  // the loaded banner.
  ads->RepositionBanner(AdPosition::Bottom, AdsManager::BannerWidth::Full);
  EXPECT_TRUE(admob->calls.empty());

  ads->RepositionBanner(AdPosition::Top, AdsManager::BannerWidth::Full);
  EXPECT_EQ(BannerCalls(), Calls{"DestroyBanner"});
  // Unlike DestroyBanner, which clears the status, a reposition leaves it true: the old banner is
  // gone but the game still wants one. No ShowBanner is sent by the reposition itself.
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_EQ(ads->MaxBannerPos(), sdk::applovin::BannerPosition::TopCenter);

  admob->calls.clear();
  // The place is the same as before and just the width differs, which is enough to destroy the
  // banner again.
  ads->RepositionBanner(AdPosition::Top, AdsManager::BannerWidth::Half);
  EXPECT_EQ(BannerCalls(), Calls{"DestroyBanner"});
  EXPECT_EQ(ads->BannerSize, AdsManager::BannerWidth::Half);
}

TEST_F(AdsManagerTest, TheBannerPlaceIsTranslatedForTheMediationNetwork) {
  using Max = sdk::applovin::BannerPosition;
  // The last pair uses a number that names no place, standing for a bad value in scene data; it
  // must fall back to BottomCenter, not fail.
  const std::pair<AdPosition, Max> cases[] = {
      {AdPosition::Top, Max::TopCenter},         {AdPosition::Bottom, Max::BottomCenter},
      {AdPosition::TopLeft, Max::TopLeft},       {AdPosition::TopRight, Max::TopRight},
      {AdPosition::BottomLeft, Max::BottomLeft}, {AdPosition::BottomRight, Max::BottomRight},
      {AdPosition::Center, Max::Centered},       {static_cast<AdPosition>(42), Max::BottomCenter},
  };
  for (const auto& [position, expected] : cases) {
    // The field is set directly because RepositionBanner would also destroy banners, and this test
    // is about the translation alone.
    ads->BannerPos = position;
    EXPECT_EQ(ads->MaxBannerPos(), expected) << static_cast<int>(position);
  }
}

TEST_F(AdsManagerTest, TheMrecIsAlwaysTheSecondNetworksAndMovesOnlyToANewPlace) {
  ads->ShowMREC();
  EXPECT_TRUE(ads->MrecStatus);
  // BottomLeft is the default MREC place, so nothing is destroyed and the MREC stays up.
  ads->RepositionMREC(AdPosition::BottomLeft);
  EXPECT_TRUE(ads->MrecStatus) << "the same place changes nothing";
  ads->RepositionMREC(AdPosition::TopRight);
  // Here the MREC differs from the banner: moving it clears its status, so the game has to ask for
  // it again at the new place.
  EXPECT_FALSE(ads->MrecStatus);
  EXPECT_EQ(ads->MrecPos, AdPosition::TopRight);
  EXPECT_EQ(BannerCalls(), (Calls{"ShowMREC", "DestroyMREC"}));
  EXPECT_EQ(MaxCalls("CreateMRec"), 0u);
}

// The interval between interstitials must start with a show, not with a request. Otherwise a miss
// would block the next request even though the player saw nothing.
TEST_F(AdsManagerTest, ARequestThatFindsNothingReadyStartsNoIntervalSoTheNextMayShow) {
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(admob->Count("HasInterstitial(true)"), 1u) << "the check asks for a load";
  EXPECT_EQ(admob->Count("ShowInterstitial"), 0u);
  EXPECT_TRUE(ads->ReadyForNextInterstitial());

  // One second is well short of the default NextInterstitialDelay of 10, so the second request
  // would be refused if the first had started the interval.
  world.RunSeconds(1);
  admob->interstitialReady = true;
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(admob->Count("ShowInterstitial"), 1u);
  EXPECT_EQ(AnalyticsManager::PlacementName, "GamePlay_Pause");
  EXPECT_FALSE(ads->ReadyForNextInterstitial());
  // The double still reports an interstitial as ready, so the false answer can come only from the
  // interval.
  EXPECT_FALSE(ads->HasInterstitial()) << "ready, but inside the interval";
}

TEST_F(AdsManagerTest, ARewardedRequestOfflineOnlyShowsTheToast) {
  // A different placement is stored first, so the later check can tell that the refused request
  // did not replace it.
  AnalyticsManager::PlacementName = "GamePlay_Pause";
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // An advert is ready, which leaves the missing connection as the sole reason for not showing it.
  admob->rewardedReady = true;
  int rewards = 0;
  ads->ShowRewarded([&] { ++rewards; }, "MainMenu_GetMoreCoins");

  const auto toast = sdk::android::Bridge().LastToast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "Sorry, No Internet Connection!");
  EXPECT_EQ(toast->length, sdk::android::ToastLengthLong);
  EXPECT_EQ(AnalyticsManager::PlacementName, "GamePlay_Pause");
  EXPECT_EQ(admob->Count("HasRewarded(true)"), 0u);
  // InvokeReward runs whatever action is pending. Calling it here proves that the offline request
  // returned before storing its action, so a later advert cannot pay for it.
  ads->InvokeReward();
  EXPECT_EQ(rewards, 0) << "no action was stored";
}

TEST_F(AdsManagerTest, AnInterstitialRequestDropsTheActionOfAnUnservedRewardedRequest) {
  int rewards = 0;
  // The double has no rewarded advert ready, so nothing is shown, yet the action is kept and
  // InterstitialType reports RewardedInt while it waits.
  ads->ShowRewarded([&] { ++rewards; }, "GamePlay_DoubleReward");
  EXPECT_EQ(admob->Count("ShowRewardedAd"), 0u);
  EXPECT_EQ(ads->InterstitialType(), AdFormat::RewardedInt) << "the action stays pending";

  admob->interstitialReady = true;
  // A plain interstitial must clear the waiting action. If it stayed, closing this interstitial
  // would pay the player for a rewarded advert that was never shown.
  ads->ShowInterstitial("GamePlay_LevelComplete");
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial);
  ads->InvokeReward(); // the interstitial closes
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, AnInterstitialWithARewardIsNotPacedAndPaysOnceWhenItCloses) {
  admob->interstitialReady = true;
  // This show starts the interval, so the request with a reward below falls inside it and must go
  // through all the same.
  ads->ShowInterstitial("GamePlay_Pause");
  int rewards = 0;
  ads->ShowInterstitial([&] { ++rewards; }, "TestAds");
  EXPECT_EQ(admob->Count("ShowInterstitial"), 2u);
  ads->InvokeReward();
  // The first call uses up the action, so a repeated close notice pays nothing more.
  ads->InvokeReward();
  EXPECT_EQ(rewards, 1);
}

// The first request to arm app-open auto-show on an installation's first launch is skipped;
// a request to disarm is applied and leaves the skip for the first request to arm.
TEST_F(AdsManagerTest, OnTheFirstLaunchOnlyTheFirstRequestToArmAppOpenAutoShowIsSkipped) {
  struct Case {
    const char* name;
    bool skipFirst;
    bool launchedBefore;
    bool armedBefore;
    std::vector<bool> requests;
    std::vector<bool> armedAfter;
  };
  // In "disarmed first" the flag starts true. The request false is applied at once, the first true
  // is skipped and leaves it false, and the second true arms it. In "first launch" the first true
  // is skipped and the second applies.
  const Case cases[] = {
      {"first launch", true, false, false, {true, true}, {false, true}},
      {"disarmed first", true, false, true, {false, true, true}, {false, false, true}},
      {"later launch", true, true, false, {true}, {true}},
      {"skip switched off", false, false, false, {true}, {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is put in place before Rebuild, so the new facade finds it whenever it reads it.
    // Rebuild also makes a new adapter, which is why the armed flag is set afterwards.
    engine::Prefs::DeleteKey("FirstLaunch");
    if (c.launchedBefore) engine::Prefs::SetInt("FirstLaunch", 1);
    Rebuild();
    ads->SkipFirstAppopen = c.skipFirst;
    applovin->ShowAppOpenOnLoad = c.armedBefore;
    for (size_t i = 0; i < c.requests.size(); ++i) {
      ads->SetAppOpenAutoShow(c.requests[i]);
      EXPECT_EQ(applovin->ShowAppOpenOnLoad, c.armedAfter[i]) << "after request " << i;
    }
    // The launch is recorded in every case, also with the skip switched off, so the next run does
    // not count as a first launch.
    EXPECT_EQ(engine::Prefs::GetInt("FirstLaunch", 0), 1);
  }
}

TEST_F(AdsManagerTest, ThePrivacyLinkOpensTheAddressOrSaysItIsMissing) {
  // PrivacyPolicy is empty by default, so this call has no address to open and must tell the
  // player instead.
  ads->VisitPrivacyPolicy();
  const auto toast = sdk::android::Bridge().LastToast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "PrivacyPolicy is missing!");
  EXPECT_EQ(toast->length, sdk::android::ToastLengthShort);
  EXPECT_TRUE(engine::Application::openedURLs().empty());

  ads->PrivacyPolicy = "https://example.org/privacy";
  ads->VisitPrivacyPolicy();
  EXPECT_EQ(engine::Application::openedURLs(), Calls{"https://example.org/privacy"});
}

TEST_F(AdsManagerTest, RamIsTheMemoryInGigabytesRoundedUpToATenthAndMeasuredOnce) {
  // Megabytes are divided by 1024 and rounded up to the next tenth: 3700 / 1024 is about 3.61 and
  // gives 3.7, 2049 / 1024 is just over 2.0 and gives 2.1, and 1 MB gives 0.1. Exact multiples
  // such as 2048 stay as they are.
  const std::pair<int, float> cases[] = {{2048, 2.0f}, {3700, 3.7f}, {2049, 2.1f},
                                         {1024, 1.0f}, {1, 0.1f},    {8192, 8.0f}};
  for (const auto& [megabytes, gigabytes] : cases) {
    engine::Device::OverrideSystemMemorySize(megabytes);
    Rebuild();
    EXPECT_EQ(ads->Ram(), gigabytes) << megabytes << " MB";
    // The device now reports twice as much, and the facade must keep its first answer. The next
    // Rebuild starts with a facade that has not measured yet.
    engine::Device::OverrideSystemMemorySize(megabytes * 2);
    EXPECT_EQ(ads->Ram(), gigabytes) << "measured once";
  }
}

TEST_F(AdsManagerTest, TheMediationNetworkStartsOnSmallDevicesOnlyWhenTheRemoteSettingsSaySo) {
  struct Case {
    int megabytes;
    bool onSmallDevices;
    bool starts;
  };
  // 2048 MB still counts as a small device and needs the remote setting, while 2049 MB is already
  // above the limit and starts without it.
  const Case cases[] = {
      {2048, false, false}, {1024, false, false}, {2048, true, true}, {2049, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.megabytes);
    engine::Device::OverrideSystemMemorySize(c.megabytes);
    AdsRemoteSettings remote;
    remote.ShowMediationOn2GB = c.onSmallDevices;
    // The settings belong to the class, not to one facade, so they survive Rebuild and are in
    // place before the new facade applies the rule.
    AdsManager::SetRemoteSettings(remote);
    Rebuild();
    EXPECT_FALSE(ads->OnMaxBannerLoaded()) << "no routing before the rule ran";
    // This call does more than answer: when the network may start, it also connects the banner
    // callbacks. They must therefore be checked as empty before it and again after it.
    EXPECT_EQ(ads->MaxShouldInitialize(), c.starts);
    EXPECT_EQ(static_cast<bool>(ads->OnMaxBannerLoaded()), c.starts);
    EXPECT_EQ(static_cast<bool>(ads->OnMaxBannerFailed()), c.starts);
  }
}

TEST_F(AdsManagerTest, TheAdvertisingIdIsNoneWhenTheQueryFails) {
  auto& bridge = sdk::android::Bridge();
  bridge.SetAdvertisingId("0d6c1c88-7a0e-4f39-9a3c-1f2e3d4c5b6a");
  EXPECT_EQ(AdsManager::GetAdvertisingID(), "0d6c1c88-7a0e-4f39-9a3c-1f2e3d4c5b6a");

  bridge.ThrowOn("BVMonetization.getAdvertisingId", "java.lang.ClassNotFoundException");
  // The earlier successful query must not be remembered, as the answer follows the failure
  // straight away.
  EXPECT_EQ(AdsManager::GetAdvertisingID(), std::nullopt);
  // The exception is switched off again, so the last check fails for the missing activity alone.
  bridge.StopThrowing("BVMonetization.getAdvertisingId");

  bridge.SetActivityPresent(false);
  EXPECT_EQ(AdsManager::GetAdvertisingID(), std::nullopt);
}

} // namespace

namespace {

// The facade as the first scene holds it: every setting, unit and reference is scene data.
class AdsManagerSceneData : public AdsTest {};

TEST_F(AdsManagerSceneData, TheSceneSetsTheFacadesSettingsUnitsAndReferences) {
  // The scene text names the double by type, so it has to be registered before the scene is
  // loaded.
  engine::RegisterType<FakeAdNetwork>("FakeAdNetwork");
  world.scenes().SetBuildList({"Splash"});
  // Both references point to the facade's own object. Admob also names the component, which picks
  // the double from the components there. The numbers are enum values: BannerSize 1 is Half,
  // BannerPos 0 is Top and MrecPos 6 is Center.
  world.scenes().AddSceneText("Splash", R"({"objects": [
    {"id": 1, "name": "Ads Manager", "components": [
      {"type": "AdNetworkAppLovin"}, {"type": "FakeAdNetwork"},
      {"type": "AdsManager", "fields": {
        "SkipFirstAppopen": false, "IsForFamily": true, "TestAds": true,
        "Admob": {"ref": 1, "component": "FakeAdNetwork"}, "Applovin": {"ref": 1},
        "AppID": "app", "BannerID": "ab", "MrecID": "am", "InterstitialID": "ai",
        "RewardedID": "ar", "MaxSDKKey": "key", "MaxBanner": "mb", "MaxInterstitial": "mi",
        "MaxRewarded": "mr", "MaxAppopen": "mo", "BannerBgColor": [1, 0.5, 0, 1],
        "BannerSize": 1, "BannerPos": 0, "MrecPos": 6,
        "PrivacyPolicy": "https://example.org/privacy"}}]}]})");
  engine::SceneManager::LoadScene("Splash");
  world.Frame();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  const auto ads = AdsManager::Instance();
  ASSERT_TRUE(ads);
  EXPECT_FALSE(ads->SkipFirstAppopen);
  EXPECT_TRUE(ads->IsForFamily);
  EXPECT_TRUE(ads->TestAds);
  EXPECT_EQ(ads->Applovin.Get(), ads->gameObject().GetComponent<AdNetworkAppLovin>());
  EXPECT_EQ(ads->Admob.Get(), ads->gameObject().GetComponent<FakeAdNetwork>());
  // Each unit has its own text in the scene, so two fields swapped in the type's registration
  // would show up here.
  const std::vector<std::string> units{
      ads->AppID,     ads->BannerID,  ads->MrecID,          ads->InterstitialID, ads->RewardedID,
      ads->MaxSDKKey, ads->MaxBanner, ads->MaxInterstitial, ads->MaxRewarded,    ads->MaxAppopen};
  EXPECT_EQ(units, (std::vector<std::string>{"app", "ab", "am", "ai", "ar", "key", "mb", "mi", "mr",
                                             "mo"}));
  EXPECT_EQ(ads->BannerBgColor, engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(ads->BannerSize, AdsManager::BannerWidth::Half);
  EXPECT_EQ(ads->BannerPos, AdPosition::Top);
  EXPECT_EQ(ads->MrecPos, AdPosition::Center);
  EXPECT_EQ(ads->PrivacyPolicy, "https://example.org/privacy");
}

TEST_F(AdsManagerSceneData, WithoutSceneValuesTheFacadeHasItsDefaults) {
  auto& ads = world.Spawn<AdsManager>("Ads Manager");
  EXPECT_TRUE(ads.SkipFirstAppopen);
  EXPECT_FALSE(ads.IsForFamily || ads.TestAds || ads.Initialized || ads.BannerStatus ||
               ads.MrecStatus);
  EXPECT_EQ(ads.BannerBgColor, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(ads.BannerSize, AdsManager::BannerWidth::Full);
  // The repositioning tests rely on these default places when they ask for "the same place".
  EXPECT_EQ(ads.BannerPos, AdPosition::Bottom);
  EXPECT_EQ(ads.MrecPos, AdPosition::BottomLeft);
  EXPECT_TRUE(ads.PrivacyPolicy.empty());
  // Units and key the scene leaves empty come from the placeholders of the data's settings file.
  EXPECT_EQ(ads.MaxSDKKey, "placeholder-max-sdk-key");
  EXPECT_EQ(ads.MaxBanner, "placeholder-max-banner");
  EXPECT_EQ(AdsManager::Version, std::string("3.0.0"));
}

// A machine's own ids file that is unusable gives one warning naming the file and the fault,
// never an id, and the placeholders stand in.
TEST_F(AdsManagerSceneData, ABadOwnIdsFileIsReportedOnceWithoutItsIdsAndThePlaceholdersServe) {
  // The process id in the name keeps test processes running side by side from writing to each
  // other's file.
  const auto folder =
      std::filesystem::temp_directory_path() / ("convoy-adids-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  sdk::SetDataFolder(folder);
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  };
  // Each text carries the marked key, so a warning that quoted the file would be caught. In "wrong
  // type" the key itself is a valid string, yet the whole file is refused, and the faulty fields
  // are named in alphabetical order, not in file order. The 70000 characters of padding exceed 64
  // KB, which is 65536 bytes.
  const Case cases[] = {
      {"no JSON", R"({"MaxSDKKey": "secret-own-key", )", "does not parse"},
      {"not an object", R"(["secret-own-key"])", "is not a JSON object"},
      {"wrong type", R"({"MaxSDKKey": "secret-own-key", "MaxBanner": 7, "BannerID": [1]})",
       "not strings: BannerID, MaxBanner"},
      {"too large", R"({"MaxSDKKey": "secret-own-key", "pad": ")" + std::string(70000, 'x') + "\"}",
       "larger than 64 KB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the facade is made. Opening it also empties the previous case's file.
    std::ofstream(folder / "AdIds.json") << c.text;
    log->Clear();
    engine::Log::SetEnabled(true); // as at start-up, before the facade applies the log switch
    auto& ads = world.Spawn<AdsManager>("Ads Manager");
    EXPECT_EQ(ads.MaxSDKKey, "placeholder-max-sdk-key");
    EXPECT_EQ(ads.MaxBanner, "placeholder-max-banner");
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AdIds.json"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, c.fault));
    // Lines of every level are searched, not just the warning, because the key must not reach the
    // log in any form.
    for (const auto& line : log->Lines())
      EXPECT_EQ(line.message.find("secret-own-key"), std::string::npos) << line.message;
    // The facade has to go before the next case, or the next one spawned would be a copy and
    // remove its own object.
    engine::DestroyImmediate(ads.gameObject());
  }
  std::ofstream(folder / "AdIds.json") << R"({"MaxSDKKey": "own-key"})";
  EXPECT_EQ(world.Spawn<AdsManager>("Ads Manager").MaxSDKKey, "own-key") << "a good file serves";
  // The data folder is a process-wide setting, so it is reset before the temporary folder
  // disappears; later tests must not look for files there.
  sdk::SetDataFolder({});
  std::filesystem::remove_all(folder);
}

} // namespace

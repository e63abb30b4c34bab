// The mediation network's adapter against the simulated service, its events on the service
// thread (at once, or when pumped): the start, what it loads when, the single retry of a failed
// load, the banner's life, app-open adverts shown on load or on request, and what reaches
// analytics.
#include "sdk/applovin/Masked.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

#include <stdexcept>
#include <thread>

namespace {

using sdk::Delivery;
using sdk::applovin::CloseMode;
using sdk::applovin::Masked;
using sdk::applovin::MaxSdkService;
using Names = std::vector<std::string>;

// The delivery mode is the test parameter and goes straight to the world's constructor, so each
// test body runs once per mode and its counts must hold in both. A test that calls ResetAll sets
// the mode again before Rebuild, so that its later cases keep running in the mode under test.
class AdNetworkAppLovinThreads : public AdsWorld, public ::testing::WithParamInterface<Delivery> {
protected:
  AdNetworkAppLovinThreads() : AdsWorld(GetParam()) {}

  // The service calls so far, by name, in order.
  static Names CallNames() {
    Names names;
    for (const auto& call : Max().Calls().All())
      names.push_back(call.name);
    return names;
  }

  // The AppMetrica ad types of the revenue reports so far.
  static Names RevenueTypes() {
    Names types;
    for (const auto& revenue : AppMetricaRevenue())
      types.push_back(revenue["adType"].get<std::string>());
    return types;
  }
};

// The last argument turns the mode into the suffix of the test name, so a failure reads as
// .../Threaded or .../Pumped instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Delivery, AdNetworkAppLovinThreads,
                         ::testing::Values(Delivery::Threaded, Delivery::Pumped),
                         [](const auto& info) {
                           return info.param == Delivery::Threaded ? "Threaded" : "Pumped";
                         });

TEST_P(AdNetworkAppLovinThreads, BeforeTheServiceStartedNothingIsReadyAndNothingIsAsked) {
  applovin->Initialize();
  // The calls that Initialize makes itself are dropped here, so the empty list at the end speaks
  // only for the checks and requests below. No frame runs after Initialize, so the adapter has not
  // yet acted on a start report.
  Max().Calls().Clear();
  // The argument true lets a check ask for a load when nothing is ready. Even that must not reach
  // a service that has not started.
  EXPECT_FALSE(applovin->HasInterstitial(true));
  EXPECT_FALSE(applovin->HasRewarded(true));
  EXPECT_FALSE(applovin->HasBanner());
  applovin->ShowAppOpen();
  applovin->HideBanner();
  applovin->DestroyBanner();
  EXPECT_EQ(CallNames(), Names{});
}

TEST_P(AdNetworkAppLovinThreads, TheStartRegistersTheTestDeviceThenStartsTheServiceWithTheUnits) {
  // idQueryFails makes the query for the device's advertising id fail, and registers says whether
  // the test device call is then expected. The second case has test mode on but no id, so the
  // start must go on without that call.
  struct Case {
    const char* name;
    bool testAds;
    bool idQueryFails;
    bool registers;
  };
  const Case cases[] = {{"test mode", true, false, true},
                        {"test mode without an id", true, true, false},
                        {"live", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from reset services and a rebuilt world, because the expectations compare
    // the whole call list and read the last call of a name. The settings are changed after
    // Rebuild, on the new facade, and before Initialize, which passes them on.
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    ads->TestAds = c.testAds;
    ads->IsForFamily = true;
    // Without an activity the advertising id query gives no value, which is how this case reaches
    // test mode without an id.
    if (c.idQueryFails) sdk::android::Bridge().SetActivityPresent(false);
    applovin->Initialize();

    // Order is part of the expectation: key, log switch and age restriction must be set before
    // InitializeSdk, and the test device, where there is one, before all of them. The first case
    // therefore expects five names and the other two expect four.
    Names expected{"SetVerboseLogging", "SetIsAgeRestrictedUser", "SetSdkKey", "InitializeSdk"};
    if (c.registers) expected.insert(expected.begin(), "SetTestDeviceAdvertisingIds");
    EXPECT_EQ(CallNames(), expected);
    EXPECT_EQ(Max().TestDeviceAdvertisingIds(),
              c.registers ? Names{sdk::android::Bridge().AdvertisingId()} : Names{});
    EXPECT_TRUE(Max().VerboseLogging()) << "the kit's logs are on";
    EXPECT_EQ(Max().IsAgeRestrictedUser(), true);
    // The call log holds the key and the units in masked form, so the expected values pass through
    // Masked as well. The units are compared as one array, so their order counts too.
    EXPECT_EQ(Max().Calls().Last("SetSdkKey")->args["sdkKey"], Masked(kSdkKey));
    EXPECT_EQ(Max().Calls().Last("InitializeSdk")->args["adUnitIds"],
              engine::Json({Masked(kInterUnit), Masked(kRewardedUnit), Masked(kBannerUnit),
                            Masked(kAppOpenUnit)}));
    // The activity returns at the end of each pass, so its absence does not outlast the one case
    // that needs it.
    sdk::android::Bridge().SetActivityPresent(true);
  }
  EXPECT_TRUE(sdk::android::Bridge().Calls().Count("BVMonetization.logMessage") > 0);
  EXPECT_EQ(sdk::android::Bridge().Calls().Last("BVMonetization.logMessage")->args["message"],
            "Initializing Applovin...");
}

// The service's verbose log follows the kit's stored log switch, and the age restriction the
// facade's for-families setting, whichever way each is set.
TEST_P(AdNetworkAppLovinThreads, TheStartPassesTheLogSwitchAndTheAgeRestrictionAsSet) {
  struct Case {
    int useLogs;
    bool forFamily;
  };
  // The two cases cross the settings, logs off with families on and then the reverse. An adapter
  // that mixed up the two values, or passed a constant for either, would fail at least one case.
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.useLogs);
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    // The switch is stored after Rebuild, so the start has to read the stored value when
    // Initialize runs.
    engine::Prefs::SetInt("UseLogs", c.useLogs);
    ads->IsForFamily = c.forFamily;
    applovin->Initialize();
    EXPECT_EQ(Max().VerboseLogging(), c.useLogs == 1);
    EXPECT_EQ(Max().IsAgeRestrictedUser(), c.forFamily);
  }
}

// A service that reports its start twice must not subscribe the advert handlers twice: every
// impression would count twice as revenue and as a placement, and every close load twice.
TEST_P(AdNetworkAppLovinThreads, ASecondStartReportChangesNothing) {
  StartMediation();
  // StartMediation has already brought the service up, so this hand-raised event is the second
  // report. Settle then gives any work it set off the chance to run before the calls are counted.
  Max().Events().OnSdkInitialized.Raise(sdk::applovin::SdkConfiguration{true});
  Settle();
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 1u);
  EXPECT_EQ(MaxCalls("CreateBanner"), 1u);

  // One full show reveals a doubled subscription. The lists are compared whole, so a second entry
  // fails them, and the loads must come to 1 at the start plus 1 after the close. A doubled close
  // handler would make that 3.
  ads->ShowInterstitial("GamePlay_Pause");
  Settle();
  EXPECT_EQ(Events("Placements"), Names{R"({"Interstitial":"GamePlay_Pause"})"});
  EXPECT_EQ(RevenueTypes(), Names{"Interstitial"});
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 2u) << "one load after the close";
  ExpectNoFailures();
}

// The value, the serving network and the unit of a paid impression are the service's own.
TEST_P(AdNetworkAppLovinThreads, ARevenueReportCarriesTheServicesValueNetworkAndUnit) {
  // Revenue and network are set before the start because the interstitial is loaded during it, and
  // the load outcome carries the network's name into the later report.
  Max().SetRevenue(kInterUnit, 0.0125);
  Max().SetLoadOutcome(kInterUnit, sdk::Outcome::Success("Mintegral"));
  StartMediation();
  ads->ShowInterstitial("GamePlay_Pause");
  Settle();
  const auto reports = AppMetricaRevenue();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["adRevenue"], 0.0125);
  EXPECT_EQ(reports[0]["adNetwork"], "Mintegral");
  EXPECT_EQ(reports[0]["adUnitId"], kInterUnit);
  // Adjust must get the same network name. Using at(0) makes an empty list throw and fail the test
  // instead of reading past its end.
  EXPECT_EQ(AdjustRevenue().at(0)["adRevenueNetwork"], "Mintegral");
}

TEST_P(AdNetworkAppLovinThreads, OnceStartedItLoadsAtOnceExceptTheRewardedAdvertFiveSecondsLater) {
  StartMediation();
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 1u);
  EXPECT_EQ(MaxCalls("LoadAppOpenAd"), 1u);
  EXPECT_EQ(MaxCalls("CreateBanner"), 1u);
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), 0u);

  // Ten seconds would be twice the wait if it counted real time, so the zero load count shows that
  // it counts scaled game time.
  engine::Time::SetTimeScale(0);
  world.RunSeconds(10);
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), 0u) << "the wait stands still at time scale 0";
  engine::Time::SetTimeScale(1);
  // With the scale back at 1 the wait starts to run: 4.9 s is just short of the five seconds, and
  // 0.2 s more makes 5.1 s and crosses them.
  world.RunSeconds(4.9);
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), 0u);
  world.RunSeconds(0.2);
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), 1u);
  Settle();
  // The argument false only asks whether an advert is ready and starts no load, so the answer
  // reflects the load counted above.
  EXPECT_TRUE(applovin->HasRewarded(false));
}

TEST_P(AdNetworkAppLovinThreads, TheBannerIsCreatedAtTheFacadesPlaceColourAndWidth) {
  for (auto width : {AdsManager::BannerWidth::Full, AdsManager::BannerWidth::Half}) {
    SCOPED_TRACE(static_cast<int>(width));
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    // Place, colour and width go in before StartMediation, because the start itself creates the
    // banner from them.
    ads->BannerPos = AdPosition::TopRight;
    ads->BannerBgColor = {0.25f, 0.5f, 0.75f, 0.6f};
    ads->BannerSize = width;
    StartMediation();
    const auto view = Max().AdView(kBannerUnit);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->position, sdk::applovin::BannerPosition::TopRight);
    EXPECT_TRUE(view->autoRefresh);
    EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");
    ASSERT_TRUE(view->backgroundColor);
    const auto colour = *view->backgroundColor;
    EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 0.6f}));
    // A half-width banner gets an explicit width of 320 through one SetBannerWidth call. For a
    // full-width banner the call is left out, and the view's width stays unset.
    EXPECT_EQ(MaxCalls("SetBannerWidth"), width == AdsManager::BannerWidth::Half ? 1u : 0u);
    EXPECT_EQ(view->width,
              width == AdsManager::BannerWidth::Half ? std::optional<float>(320) : std::nullopt);
    EXPECT_TRUE(applovin->HasBanner()) << "created and loaded";
    EXPECT_FALSE(view->visible) << "the facade decides whether it shows";
  }
}

TEST_P(AdNetworkAppLovinThreads, ADestroyedBannerIsCreatedAnewByTheNextBannerCheck) {
  StartMediation();
  applovin->DestroyBanner();
  EXPECT_FALSE(Max().AdView(kBannerUnit));
  EXPECT_EQ(Max().Events().Banner.OnAdLoaded.Count(), 0u) << "its handlers went with it";

  // HasBanner is more than a query: finding no banner, it creates one and answers false, since the
  // load notice still has to reach the main thread. The count of 2 is the start's banner plus this
  // one.
  EXPECT_FALSE(applovin->HasBanner());
  EXPECT_EQ(MaxCalls("CreateBanner"), 2u);
  Settle();
  EXPECT_TRUE(applovin->HasBanner());
}

// A load notice already on its way to the main thread when the banner is destroyed belongs to
// the destroyed banner: the next banner is not loaded until its own load says so.
TEST_P(AdNetworkAppLovinThreads, ALoadNoticeOfADestroyedBannerDoesNotMarkTheNextLoaded) {
  // The start is taken step by step here, because Settle would carry the load notice all the way
  // through. Deliver lets the service finish and post its events, and Frame lets the main thread
  // handle them. The destruction has to fall between the two.
  applovin->Initialize();
  Deliver();
  world.Frame(); // started: the banner is created and its load begins
  Deliver();     // its load ends and the notice is posted
  // From here on banner loads do not finish, so if the next banner were reported as loaded, the
  // late notice of the old one would be the cause.
  Max().SetLoadOutcome(kBannerUnit, sdk::Outcome::Never());
  applovin->DestroyBanner();
  world.Frame(); // the notice arrives

  EXPECT_FALSE(applovin->HasBanner()) << "creates the next banner";
  Settle();
  EXPECT_FALSE(applovin->HasBanner()) << "that banner never loaded";
  // The game asked for no banner in this test, so the missing one must not bring up the second
  // network's banner either.
  EXPECT_EQ(admob->Count("ShowBanner"), 0u);
}

// The next interstitial loads when one closes, even when the reward action it pays throws.
TEST_P(AdNetworkAppLovinThreads, AThrowingRewardDoesNotStopTheNextInterstitialLoad) {
  // With no rewarded advert to be had, the rewarded request falls back to the loaded interstitial,
  // and the reward action runs when that interstitial closes. This puts the throwing action in the
  // path of the interstitial's close handling.
  Max().SetLoadOutcome(kRewardedUnit, MaxSdkService::NoFill());
  StartMediation();
  ads->ShowRewarded([] { throw std::runtime_error("the shop is closed"); }, "UnlockMode");
  ASSERT_EQ(MaxCalls("ShowInterstitial"), 1u) << "the interstitial stands in";
  Settle();
  // One load belongs to the start and one to the close. If the exception cut the close handling
  // short, the count would stay at 1 and later requests would find nothing ready.
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 2u);
  EXPECT_GT(sdk::android::Bridge().Calls().Count("BVMonetization.logError"), 0u)
      << "the failure is logged";

  // Eleven seconds take the test past the facade's interval between interstitials, so the second
  // show depends on the load made after the close.
  world.RunSeconds(11);
  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(MaxCalls("ShowInterstitial"), 2u);
}

// One retry per failure streak, two seconds of game time later; a readiness check that finds
// an advert ready arms it again.
TEST_P(AdNetworkAppLovinThreads, AFailedLoadIsRetriedOnceUntilAReadyAdvertArmsTheRetryAgain) {
  // The pointer to member lets the same steps run on both formats, each with its own unit, load
  // call and readiness check.
  struct Format {
    const char* name;
    const std::string& unit;
    const char* load;
    bool (AdNetworkAppLovin::*has)(bool);
  };
  const Format formats[] = {
      {"interstitial", kInterUnit, "LoadInterstitial", &AdNetworkAppLovin::HasInterstitial},
      {"rewarded", kRewardedUnit, "LoadRewardedAd", &AdNetworkAppLovin::HasRewarded},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    sdk::ResetAll();
    Max().Thread().SetDelivery(GetParam());
    Rebuild();
    // The failure is set before the start, so the very first load of the format already fails and
    // uses up the one retry.
    Max().SetLoadOutcome(f.unit, MaxSdkService::NoFill());
    StartMediation();
    // The rewarded format first loads five seconds after the start, so its failure has to be
    // reached before the common steps begin.
    if (f.unit == kRewardedUnit) {
      world.RunSeconds(5); // the first rewarded load
      Settle();
    }
    const auto loads = [&] { return MaxCalls(f.load); };
    ASSERT_EQ(loads(), 1u);

    // 1.9 s stays short of the two-second wait, and 0.2 s more makes 2.1 s and crosses it.
    world.RunSeconds(1.9);
    EXPECT_EQ(loads(), 1u);
    world.RunSeconds(0.2);
    EXPECT_EQ(loads(), 2u) << "the retry, 2 s after the failure";
    Settle();
    world.RunSeconds(30);
    EXPECT_EQ(loads(), 2u) << "a failed retry is not retried";

    // The check finds nothing and starts a load itself, the third. The retry is spent by now, so
    // three more seconds add nothing to the count.
    EXPECT_FALSE((applovin->*f.has)(true));
    Settle();
    world.RunSeconds(3);
    EXPECT_EQ(loads(), 3u) << "a check's load fails without a retry";

    // Now loads succeed. This check starts the fourth load, and the next one finds the advert
    // ready, which starts no load but arms the retry.
    Max().SetLoadOutcome(f.unit, sdk::Outcome::Success());
    (applovin->*f.has)(true);
    Settle();
    EXPECT_TRUE((applovin->*f.has)(false)) << "this check arms the retry again";
    Max().SetLoadOutcome(f.unit, MaxSdkService::NoFill());
    // Expire takes the ready advert away, so the following check has to load again, and that load
    // fails. The total is 3 so far, 1 that succeeded, 1 that failed and 1 retry after 2.1 s, which
    // makes 6.
    Max().Expire(f.unit);
    (applovin->*f.has)(true);
    Settle();
    world.RunSeconds(2.1);
    EXPECT_EQ(loads(), 6u) << "the check's load, then its retry";
    ExpectNoFailures();
  }
}

TEST_P(AdNetworkAppLovinThreads, WithAutoShowArmedOnlyTheFirstAppOpenLoadShowsByItself) {
  // With this mode the advert stays on screen until CloseShownAd, which lets the test make another
  // request while it is up.
  Max().SetCloseMode(kAppOpenUnit, CloseMode::OnClose);
  StartMediation();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u) << "disarmed: the load waits";

  applovin->ShowAppOpenOnLoad = true;
  // The advert loaded at the start is taken away, so that the request cannot show it and has to
  // load a new one. Auto-show acts on a load that ends while it is armed, not on an advert that is
  // already there.
  Max().Expire(kAppOpenUnit);
  applovin->ShowAppOpen(); // finds none ready and asks for one
  Settle();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "the load after arming shows at once";
  EXPECT_EQ(Max().Calls().Last("ShowAppOpenAd")->thread, std::this_thread::get_id())
      << "shown from the main thread, not from the load's handler";
  // The automatic show uses up the flag, so it has to be set again before it could have any
  // effect.
  EXPECT_FALSE(applovin->ShowAppOpenOnLoad);

  applovin->ShowAppOpen();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "one is on screen";

  Max().CloseShownAd();
  Settle();
  // The three loads are the start's, the request's and the one after the close.
  EXPECT_EQ(MaxCalls("LoadAppOpenAd"), 3u) << "closing starts the next load";
  applovin->ShowAppOpenOnLoad = true;
  Max().Expire(kAppOpenUnit);
  applovin->ShowAppOpen();
  Settle();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "only one load a run shows by itself";
  EXPECT_TRUE(applovin->ShowAppOpenOnLoad);
  // No load handler is left after the one automatic show, which is why the flag armed again stays
  // true and the last load shows nothing.
  EXPECT_EQ(Max().Events().AppOpen.OnAdLoaded.Count(), 0u);
}

// The service refuses an app-open advert while an interstitial is on screen: the banner hidden
// for it comes back as it was.
TEST_P(AdNetworkAppLovinThreads, ARefusedAutoShownAppOpenAdvertBringsTheBannerBack) {
  Max().SetCloseMode(kInterUnit, CloseMode::OnClose);
  StartMediation();
  ads->ShowBanner();
  Settle();
  ads->ShowInterstitial("GamePlay_Pause");
  Settle();
  applovin->ShowAppOpenOnLoad = true;
  Max().Expire(kAppOpenUnit);
  applovin->ShowAppOpen(); // asks for one; its load shows it at once, over the interstitial
  Settle();
  ASSERT_EQ(MaxCalls("ShowAppOpenAd"), 1u);
  EXPECT_TRUE(ads->BannerStatus) << "the banner is wanted again";
  Max().CloseShownAd();
  Settle();
  applovin->ShowAppOpen();
  Settle();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 2u) << "a refused advert blocks no later one";
}

TEST_P(AdNetworkAppLovinThreads, AnAppOpenRequestWithNothingReadyLoadsAndHidesNoBanner) {
  Max().SetLoadOutcome(kAppOpenUnit, MaxSdkService::NoFill());
  StartMediation();
  // The banner is wanted before the request, so that hiding it would be noticed. With no advert on
  // screen there would be no close to bring it back. The two loads are the start's and this
  // request's, both unfilled.
  ads->ShowBanner();
  admob->calls.clear();
  applovin->ShowAppOpen();
  EXPECT_EQ(MaxCalls("LoadAppOpenAd"), 2u);
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u);
  EXPECT_TRUE(ads->BannerStatus);
  EXPECT_TRUE(admob->calls.empty());
}

TEST_P(AdNetworkAppLovinThreads, ARewardedAdvertClosedWithoutTheRewardLeavesTheActionPending) {
  Max().SetGrantsReward(kRewardedUnit, false);
  StartMediation();
  // The first rewarded load waits five seconds after the start, so the advert is ready only after
  // this.
  world.RunSeconds(5);
  Settle();
  int rewards = 0;
  ads->ShowRewarded([&] { ++rewards; }, "UnlockMode");
  Settle();
  EXPECT_EQ(rewards, 0);
  // The type stays RewardedInt as long as a reward action is stored, which shows the action was
  // neither run nor dropped. The placement is counted all the same, because the advert was shown.
  EXPECT_EQ(ads->InterstitialType(), AdFormat::RewardedInt);
  EXPECT_EQ(Events("Placements"), Names{R"({"Rewarded":"UnlockMode"})"});
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), 2u) << "closing starts the next load";
}

// Events the service raises outside a display, or again within one, pay and report nothing:
// a reward with no advert displayed, a second reward or revenue of one advert, a second close.
TEST_P(AdNetworkAppLovinThreads, AShownAdvertPaysAndReportsOnceAndOnlyWhileDisplayed) {
  Max().SetLoadOutcome(kInterUnit, MaxSdkService::NoFill());
  StartMediation();
  Settle();
  auto& rewarded = Max().Events().Rewarded;
  const sdk::applovin::AdInfo info{};
  const auto strayEvents = [&] {
    rewarded.OnAdReceivedReward.Raise(kRewardedUnit, {}, info);
    rewarded.OnAdRevenuePaid.Raise(kRewardedUnit, info);
    rewarded.OnAdHidden.Raise(kRewardedUnit, info);
    Settle();
  };
  int waiting = 0;
  ads->ShowRewarded([&] { ++waiting; }, "GamePlay_DoubleReward"); // nothing ready yet
  strayEvents();
  EXPECT_EQ(waiting, 0) << "no advert displayed earns the pending reward";

  world.RunSeconds(5);
  Settle();
  Max().SetLoadOutcome(kRewardedUnit, MaxSdkService::NoFill());
  int watched = 0;
  ads->ShowRewarded([&] { ++watched; }, "UnlockMode");
  Settle();
  EXPECT_EQ(watched, 1);
  int next = 0;
  ads->ShowRewarded([&] { ++next; }, "Drive RewardAd"); // nothing ready: it waits
  strayEvents();
  EXPECT_EQ(next, 0) << "a second reward of the closed advert pays nothing";
  EXPECT_EQ(RevenueTypes(), Names{"Rewarded"});
  EXPECT_EQ(Events("Placements"), Names{R"({"Rewarded":"UnlockMode"})"});
}

// A failed display earned nothing: the pending reward is dropped unrun, the interval the show
// started stands, and the format loads again.
TEST_P(AdNetworkAppLovinThreads, ADisplayFailureDropsThePendingRewardKeepsPacingAndReloads) {
  StartMediation();
  world.RunSeconds(5);
  Settle();
  Max().Script().Queue("Show:" + std::string(kRewardedUnit), sdk::Outcome::Error(-23, "gone"));
  int rewards = 0;
  ads->ShowRewarded([&] { ++rewards; }, "UnlockMode");
  const size_t loads = MaxCalls("LoadRewardedAd");
  Settle();
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial) << "no reward is pending";
  EXPECT_FALSE(ads->ReadyForNextInterstitial());
  EXPECT_EQ(MaxCalls("LoadRewardedAd"), loads + 1);
  EXPECT_EQ(rewards, 0);
}

TEST_P(AdNetworkAppLovinThreads, EveryPaidImpressionIsReportedWithTheFormatOfItsAdvert) {
  Max().SetLoadOutcome(kRewardedUnit, MaxSdkService::NoFill());
  StartMediation();
  ads->ShowBanner(); // a loaded banner coming on screen pays
  Settle();
  // The rewarded unit has no fill yet, so this impression is paid on the interstitial unit and
  // must be reported as such, whatever the game asked for. Once the outcome changes,
  // HasRewarded(true) loads a rewarded advert, and the same request then gives the third entry.
  ads->ShowRewarded([] {}, "Drive RewardAd"); // served by the interstitial
  Settle();
  Max().SetLoadOutcome(kRewardedUnit, sdk::Outcome::Success());
  applovin->HasRewarded(true);
  Settle();
  world.RunSeconds(11);
  ads->ShowRewarded([] {}, "Drive RewardAd");
  Settle();
  // The app-open impression is reported under the type Other, the fourth entry of the list.
  applovin->ShowAppOpen();
  Settle();
  EXPECT_EQ(RevenueTypes(), (Names{"Banner", "Interstitial", "Rewarded", "Other", "Banner"}))
      << "the banner pays again when it comes back after the app-open advert";
  // Entry 1 is the interstitial that stood in. It keeps the placement the game named, in lower
  // case: "Drive RewardAd" becomes "drive rewardad".
  EXPECT_EQ(AppMetricaRevenue()[1]["adPlacementName"], "drive rewardad")
      << "an interstitial standing in reports its revenue as an interstitial";
}

TEST_P(AdNetworkAppLovinThreads, DisablingTheStartedAdapterDropsOnlyItsStartHandler) {
  // Disabled before the start, the adapter must keep its handler, or the start report would be
  // missed. Once that report is handled, disabling drops it, while the advert handlers stay
  // subscribed.
  applovin->Initialize();
  applovin->SetEnabled(false);
  EXPECT_EQ(Max().Events().OnSdkInitialized.Count(), 1u) << "before the start it keeps it";
  applovin->SetEnabled(true);
  Settle();
  applovin->SetEnabled(false);
  EXPECT_EQ(Max().Events().OnSdkInitialized.Count(), 0u);
  EXPECT_GT(Max().Events().Interstitial.OnAdHidden.Count(), 0u);
}

TEST_P(AdNetworkAppLovinThreads, ADestroyedAdapterLeavesNoHandlerBehind) {
  StartMediation();
  engine::DestroyImmediate(applovin->gameObject());
  const auto& events = Max().Events();
  // One event of each group stands for the rest. The counts are added up, and since none can be
  // negative, a sum of 0 means that each is 0.
  EXPECT_EQ(events.OnSdkInitialized.Count() + events.Banner.OnAdLoaded.Count() +
                events.Interstitial.OnAdLoadFailed.Count() + events.Rewarded.OnAdHidden.Count() +
                events.AppOpen.OnAdDisplayed.Count(),
            0u);
  // A leftover close handler would start another load here. Deliver and Frame give both the
  // service's side and the main thread their turn, so a count still at 1 means that nobody
  // reacted.
  Max().RaiseHidden(sdk::applovin::AdFormat::Interstitial, kInterUnit);
  Deliver();
  world.Frame();
  EXPECT_EQ(MaxCalls("LoadInterstitial"), 1u);
  ExpectNoFailures();
}

} // namespace

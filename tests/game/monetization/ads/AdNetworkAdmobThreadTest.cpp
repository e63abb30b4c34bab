// The second network's adapter against the simulated service, its events on the service thread
// (at once, or when pumped): the start, the personalisation extra, what loads when, banner and
// MREC views, the facade's fallback order end to end, expiry and reload, revenue in the
// network's own currency, app-open adverts on returns to the foreground, and adverts and views
// that a newer one replaced.
#include "game/monetization/services/AdConstants.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

#include <algorithm>
#include <thread>

namespace {

using sdk::Delivery;
using sdk::admob::CloseMode;
using sdk::admob::MobileAdsService;
using Names = std::vector<std::string>;

class AdNetworkAdmobThreads : public AdsWorld, public ::testing::WithParamInterface<Delivery> {
protected:
  AdNetworkAdmobThreads() : AdsWorld(GetParam(), SecondNetwork::Admob) {}

  // What the start-up routine does for the second network, and the service's answers.
  void StartAdmob() {
    secondNetwork->Initialize();
    Settle();
  }

  // The mediation network started with nothing to give: every load fails.
  void StartMediationWithoutAdverts() {
    for (const auto& unit : {kBannerUnit, kInterUnit, kRewardedUnit, kAppOpenUnit})
      Max().SetLoadOutcome(unit, sdk::applovin::MaxSdkService::NoFill());
    StartMediation();
  }

  void NextRunOfTheTest() {
    sdk::ResetAll();
    Rebuild();
  }

  static Names CallNames() {
    Names names;
    for (const auto& call : Admob().Calls().All())
      names.push_back(call.name);
    return names;
  }

  static size_t AdmobCalls(const char* call) { return Admob().Calls().Count(call); }

  // Two loads of `unit` at once, both ended, their adverts on their way to the main thread:
  // every advert of the unit, oldest first.
  std::vector<std::shared_ptr<sdk::admob::FullScreenAd>>
  TwoLoadsAtOnce(const std::string& unit, bool (AdNetworkAdmob::*has)(bool)) {
    Admob().Expire(unit);
    (secondNetwork->*has)(true);
    (secondNetwork->*has)(true);
    Deliver();
    return Admob().Adverts(unit);
  }

  static std::string LastNpa(const char* call) {
    return Admob().Calls().Last(call)->args["extras"]["npa"].get<std::string>();
  }
};

INSTANTIATE_TEST_SUITE_P(Delivery, AdNetworkAdmobThreads,
                         ::testing::Values(Delivery::Threaded, Delivery::Pumped),
                         [](const auto& info) {
                           return info.param == Delivery::Threaded ? "Threaded" : "Pumped";
                         });

TEST_P(AdNetworkAdmobThreads, TheStartConfiguresTheServiceStartsItAndDropsItsMainThreadRelay) {
  for (const bool forFamily : {true, false}) {
    SCOPED_TRACE(forFamily);
    NextRunOfTheTest();
    ads->IsForFamily = forFamily;
    secondNetwork->Initialize();
    EXPECT_EQ(CallNames(),
              (Names{"SetiOSAppPauseOnBackground", "SetRequestConfiguration",
                     "SetRaiseAdEventsOnMainThread", "Initialize", "DestroyMainThreadRelay"}));
    EXPECT_EQ(Admob().Calls().Last("SetiOSAppPauseOnBackground")->args["value"], true);
    EXPECT_EQ(Admob().Calls().Last("SetRequestConfiguration")->args["tagForUnderAgeOfConsent"],
              forFamily ? "True" : "False");
    EXPECT_FALSE(Admob().RaisesAdEventsOnMainThread());
    EXPECT_FALSE(Admob().MainThreadRelayExists());
    EXPECT_FALSE(secondNetwork->HasInterstitial(true)) << "not started yet: nothing is asked";
    EXPECT_EQ(AdmobCalls("InterstitialAd.Load"), 0u);
    EXPECT_EQ(sdk::android::Bridge().Calls().Last("BVMonetization.logMessage")->args["message"],
              "Initializing Admob...");
  }
}

TEST_P(AdNetworkAdmobThreads, TheStartLoadsRewardedThenInterstitialThenABannerWantedBefore) {
  ads->ShowBanner();
  ads->ShowMREC();
  EXPECT_EQ(AdmobCalls("BannerView.Create"), 0u) << "before the start only the wish is kept";
  StartAdmob();
  Names loads;
  for (const auto& call : Admob().Calls().All())
    if (call.name.ends_with(".Load") || call.name == "BannerView.Create")
      loads.push_back(call.name + " " + call.args["adUnitId"].get<std::string>());
  EXPECT_EQ(loads, (Names{"RewardedAd.Load " + kAdmobRewardedUnit,
                          "InterstitialAd.Load " + kAdmobInterUnit,
                          "BannerView.Create " + kAdmobBannerUnit}))
      << "an MREC wanted before the start waits for the next request";
  ASSERT_TRUE(Admob().View(kAdmobBannerUnit));
  EXPECT_TRUE(Admob().View(kAdmobBannerUnit)->visible);

  ads->ShowMREC();
  Settle();
  const auto mrec = Admob().View(kAdmobMrecUnit);
  ASSERT_TRUE(mrec);
  EXPECT_EQ(mrec->size, (sdk::admob::AdSize{300, 250}));
  EXPECT_EQ(mrec->position, sdk::admob::AdPosition::BottomLeft);
  EXPECT_TRUE(mrec->loaded && mrec->visible);
  ExpectNoFailures();
}

TEST_P(AdNetworkAdmobThreads, EveryRequestCarriesTheConsentChoiceAsItStandsThen) {
  engine::Prefs::SetInt("UMP_isPersonalized", 0);
  StartAdmob();
  EXPECT_EQ(LastNpa("InterstitialAd.Load"), "1");
  EXPECT_EQ(LastNpa("RewardedAd.Load"), "1");
  engine::Prefs::SetInt("UMP_isPersonalized", 1);
  ads->ShowBanner();
  EXPECT_EQ(LastNpa("BannerView.LoadAd"), "0") << "consent given: the next request carries it";
}

TEST_P(AdNetworkAdmobThreads, TestModeUsesTheSampleUnitsWithOneForBannerAndMrec) {
  ads->TestAds = true;
  StartAdmob();
  ads->ShowBanner();
  ads->ShowMREC();
  const auto sample = [](AdFormat format) { return *AdConstants::GetAdmobTestID(format); };
  EXPECT_EQ(Admob().Calls().Last("InterstitialAd.Load")->args["adUnitId"],
            sample(AdFormat::Interstitial));
  EXPECT_EQ(Admob().Calls().Last("RewardedAd.Load")->args["adUnitId"], sample(AdFormat::Rewarded));
  const auto views = Admob().Views();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].adUnitId, sample(AdFormat::Banner));
  EXPECT_EQ(views[1].adUnitId, views[0].adUnitId);
}

TEST_P(AdNetworkAdmobThreads, TheBannerIsAdaptiveAtFullOrHalfWidthAtTheFacadesPlace) {
  for (auto width : {AdsManager::BannerWidth::Full, AdsManager::BannerWidth::Half}) {
    SCOPED_TRACE(static_cast<int>(width));
    NextRunOfTheTest();
    ads->BannerSize = width;
    ads->BannerPos = AdPosition::Top;
    StartAdmob();
    ads->ShowBanner();
    const int expected = width == AdsManager::BannerWidth::Full ? -1 : 320;
    EXPECT_EQ(Admob().Calls().Last("AnchoredAdaptiveBannerAdSize")->args["width"], expected);
    EXPECT_EQ(Admob().View(kAdmobBannerUnit)->size.Width, expected);
    EXPECT_EQ(Admob().View(kAdmobBannerUnit)->position, sdk::admob::AdPosition::Top);
  }
}

// A view that loads while the facade does not want it is hidden at once; a failed load takes
// the view away, and the MREC's also the facade's wish, with nothing retried.
TEST_P(AdNetworkAdmobThreads, AnUnwantedLoadIsHiddenAndAFailedOneLeavesNoView) {
  StartAdmob();
  secondNetwork->ShowMREC(); // not through the facade: it does not want one
  Settle();
  EXPECT_FALSE(Admob().View(kAdmobMrecUnit)->visible);

  Admob().SetLoadOutcome(kAdmobBannerUnit, MobileAdsService::NoFill());
  Admob().SetLoadOutcome(kAdmobMrecUnit, MobileAdsService::NoFill());
  ads->ShowBanner();
  secondNetwork->DestroyMREC();
  ads->ShowMREC();
  Settle();
  EXPECT_TRUE(Admob().Views().empty()) << "both failed views are gone";
  EXPECT_TRUE(ads->BannerStatus) << "the facade still wants the banner";
  EXPECT_FALSE(ads->MrecStatus);
  const auto bannerViews = [] {
    return std::ranges::count_if(Admob().Calls().All("BannerView.Create"), [](const auto& call) {
      return call.args["adUnitId"] == kAdmobBannerUnit;
    });
  };
  world.RunSeconds(10);
  EXPECT_EQ(bannerViews(), 1) << "nothing is retried by itself";
  ads->ShowBanner();
  EXPECT_EQ(bannerViews(), 2) << "the next show asks again";
}

// With the mediation network empty-handed, the facade serves banner, interstitial and
// rewarded adverts from the second network; the placement is reported at the impression.
TEST_P(AdNetworkAdmobThreads, WithoutMediationAdvertsTheSecondNetworkServesEveryFormat) {
  StartMediationWithoutAdverts();
  StartAdmob();
  ads->ShowBanner();
  Settle();
  EXPECT_TRUE(Admob().View(kAdmobBannerUnit)->visible);

  ads->ShowInterstitial("GamePlay_Pause");
  EXPECT_EQ(AdmobCalls("InterstitialAd.Show"), 1u);
  Settle();
  EXPECT_EQ(AdmobCalls("InterstitialAd.Load"), 2u) << "closing starts the next load";

  RewardProbe reward;
  ads->ShowRewarded(reward.Action(), "GamePlay_DoubleReward");
  EXPECT_EQ(AdmobCalls("RewardedAd.Show"), 1u);
  Settle();
  EXPECT_EQ(reward.runs, 1);
  EXPECT_EQ(reward.thread, std::this_thread::get_id());
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), 2u);

  ads->ResetInterstitialTime();
  ads->ShowInterstitial(reward.Action(), "TestAds");
  Settle();
  EXPECT_EQ(reward.runs, 2) << "an interstitial with a reward action pays when it closes";
  EXPECT_EQ(Events("Placements"),
            (Names{R"({"Interstitial":"GamePlay_Pause"})",
                   R"({"Rewarded":"GamePlay_DoubleReward"})", R"({"RewardedInt":"TestAds"})"}));
  ExpectNoFailures();
}

TEST_P(AdNetworkAdmobThreads, ARewardedAdvertClosedWithoutItsRewardLeavesTheActionPending) {
  Admob().SetGrantsReward(false);
  StartAdmob();
  int rewards = 0;
  ads->ShowRewarded([&] { ++rewards; }, "UnlockMode");
  Settle();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads->InterstitialType(), AdFormat::RewardedInt);
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), 2u);
}

TEST_P(AdNetworkAdmobThreads, AnExpiredAdvertIsNotShownAndAReadinessCheckLoadsAnew) {
  StartAdmob();
  ASSERT_TRUE(secondNetwork->HasInterstitial(false));
  Admob().Expire(kAdmobInterUnit);
  EXPECT_FALSE(secondNetwork->HasInterstitial(false));
  EXPECT_EQ(AdmobCalls("InterstitialAd.Load"), 1u) << "a check without a request loads nothing";
  EXPECT_FALSE(secondNetwork->HasInterstitial(true));
  EXPECT_EQ(AdmobCalls("InterstitialAd.Load"), 2u);
  EXPECT_EQ(AdmobCalls("InterstitialAd.Destroy"), 1u) << "the expired one goes";
  Settle();
  EXPECT_TRUE(secondNetwork->HasInterstitial(false));

  Admob().SetLoadOutcome(kAdmobRewardedUnit, MobileAdsService::NoFill());
  EXPECT_TRUE(secondNetwork->HasRewarded(false));
  Admob().Expire(kAdmobRewardedUnit);
  secondNetwork->HasRewarded(true);
  Settle();
  EXPECT_FALSE(secondNetwork->HasRewarded(false)) << "a failed load leaves nothing showable";
  ExpectNoFailures();
}

// The network's value in micro-units, in its own currency, with the unit of the format as the
// adapter holds it.
TEST_P(AdNetworkAdmobThreads, RevenueIsReportedInTheNetworksOwnCurrencyWithTheFormatsUnit) {
  Admob().SetPaidValue(kAdmobInterUnit, 12345, "EUR", sdk::admob::PrecisionType::Estimated);
  Admob().SetPaidValue(kAdmobMrecUnit, 800, "JPY");
  StartAdmob();
  ads->ShowInterstitial("GamePlay_Pause");
  Settle();
  ads->ShowMREC();
  Settle();
  const auto reports = AppMetricaRevenue();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["currency"], "EUR");
  EXPECT_EQ(reports[0]["adRevenue"], static_cast<double>(12345.0f / 1000000.0f));
  EXPECT_EQ(reports[0]["adUnitId"], kAdmobInterUnit);
  EXPECT_EQ(reports[0]["adType"], "Interstitial");
  EXPECT_EQ(reports[1]["currency"], "JPY");
  EXPECT_EQ(reports[1]["adUnitId"], kAdmobMrecUnit);
  EXPECT_EQ(reports[1]["adType"], "Mrec");
}

// The engine's pause notices are the app going to the background and coming back; a return
// shows the mediation network's app-open advert once the hold-back has run out.
TEST_P(AdNetworkAdmobThreads, ReturnsToTheForegroundBringAppOpenAdvertsAfterTheHoldBack) {
  Max().SetCloseMode(kAppOpenUnit, sdk::applovin::CloseMode::AtOnce);
  StartMediation();
  StartAdmob();
  const auto returnToGame = [&] {
    world.engine().ApplicationPause(true);
    world.engine().ApplicationPause(false);
    Settle();
  };
  ads->ShowInterstitial("GamePlay_Pause"); // the mediation interstitial: holds back 5 s
  Settle();
  world.RunSeconds(3);
  returnToGame();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 0u);
  world.RunSeconds(3);
  returnToGame();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u);
  returnToGame();
  EXPECT_EQ(MaxCalls("ShowAppOpenAd"), 1u) << "the show holds the next back";
  ExpectNoFailures();
}

// Two loads at once: the advert the later one replaces is destroyed with its handlers, so it
// can neither be shown nor, closing late, start a load that destroys the newer one.
TEST_P(AdNetworkAdmobThreads, AnAdvertReplacedByANewerLoadIsDestroyedWithItsHandlers) {
  StartAdmob();
  const auto adverts = TwoLoadsAtOnce(kAdmobInterUnit, &AdNetworkAdmob::HasInterstitial);
  ASSERT_GE(adverts.size(), 2u);
  const auto older = adverts[adverts.size() - 2];
  world.Frame();
  EXPECT_TRUE(older->IsDestroyed());
  EXPECT_EQ(older->OnAdFullScreenContentClosed.Count(), 0u);
  EXPECT_FALSE(adverts.back()->IsDestroyed());
  EXPECT_TRUE(secondNetwork->HasInterstitial(false));
}

// A rewarded request while the network's rewarded advert is on screen finds nothing ready and
// destroys nothing: the advert's reward and close arrive, and the next load starts at the close.
TEST_P(AdNetworkAdmobThreads, ARequestWhileAnAdvertIsOnScreenLeavesItToPayAndClose) {
  Admob().SetCloseMode(CloseMode::OnClose);
  StartAdmob();
  RewardProbe first;
  ads->ShowRewarded(first.Action(), "GamePlay_DoubleReward");
  Settle();
  ASSERT_TRUE(Admob().Shown());
  const auto onScreen = Admob().Adverts(kAdmobRewardedUnit).front();
  RewardProbe second;
  ads->ShowRewarded(second.Action(), "UnlockMode");
  Settle();
  EXPECT_FALSE(onScreen->IsDestroyed());
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), 1u) << "no load while it is on screen";
  EXPECT_EQ(AdmobCalls("RewardedAd.Show"), 1u);

  Admob().CloseShownAd();
  Settle();
  EXPECT_EQ(first.runs + second.runs, 1) << "the watched advert pays the pending action";
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), 2u) << "the next load starts at the close";
  EXPECT_TRUE(onScreen->IsDestroyed());
  ExpectNoFailures();
}

// Events an advert raises again, or raises once it has closed, report and pay nothing more.
TEST_P(AdNetworkAdmobThreads, AnAdvertReportsItsPlacementAndRevenueOnceAndAClosedOneNothing) {
  Admob().SetCloseMode(CloseMode::OnClose);
  StartAdmob();
  RewardProbe reward;
  ads->ShowInterstitial(reward.Action(), "GamePlay_Pause");
  Settle();
  const auto shown = Admob().Adverts(kAdmobInterUnit).front();
  shown->OnAdImpressionRecorded.Raise();
  shown->OnAdPaid.Raise(sdk::admob::AdValue{});
  Settle();
  Admob().CloseShownAd();
  Settle();
  EXPECT_EQ(reward.runs, 1);
  RewardProbe next;
  ads->ShowRewarded(next.Action(), "UnlockMode");
  ads->DropPendingReward();
  ads->ShowRewarded(next.Action(), "UnlockMode"); // pending, with the rewarded advert shown
  shown->OnAdFullScreenContentClosed.Raise();     // a second close of the closed interstitial
  shown->OnAdImpressionRecorded.Raise();
  Settle();
  const auto placements = Events("Placements");
  EXPECT_EQ(placements,
            (Names{R"({"RewardedInt":"GamePlay_Pause"})", R"({"Rewarded":"UnlockMode"})"}));
  EXPECT_EQ(AppMetricaRevenue().size(), 2u) << "the interstitial once, the rewarded advert once";
  EXPECT_EQ(AdmobCalls("InterstitialAd.Load"), 2u) << "the second close loads nothing";
}

// An advert that fails to display earned nothing: the pending action is dropped unrun, the
// pacing interval the show started stands, and the format loads again.
TEST_P(AdNetworkAdmobThreads, ADisplayFailureDropsThePendingRewardKeepsPacingAndReloads) {
  Admob().SetCloseMode(CloseMode::OnClose);
  StartAdmob();
  ads->ShowInterstitial("GamePlay_Pause"); // stays on screen
  Settle();
  RewardProbe reward;
  ads->ShowRewarded(reward.Action(), "UnlockMode"); // the service refuses a second advert
  ASSERT_EQ(AdmobCalls("RewardedAd.Show"), 1u);
  Settle();
  EXPECT_EQ(ads->InterstitialType(), AdFormat::Interstitial) << "no reward is pending";
  EXPECT_FALSE(ads->ReadyForNextInterstitial()) << "the interval the show started stands";
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), 2u) << "the format loads again";
  EXPECT_TRUE(secondNetwork->HasRewarded(false));
  Admob().CloseShownAd();
  Settle();
  EXPECT_EQ(reward.runs, 0) << "the interstitial's close pays nothing for the failed advert";
}

// The rewarded twin, with a close that the replaced advert raises late: it pays no pending
// reward and starts no load that would destroy the newer advert.
TEST_P(AdNetworkAdmobThreads, TheCloseOfAReplacedRewardedAdvertPaysNothingAndLoadsNothing) {
  Admob().SetCloseMode(CloseMode::OnClose);
  StartAdmob();
  const auto adverts = TwoLoadsAtOnce(kAdmobRewardedUnit, &AdNetworkAdmob::HasRewarded);
  ASSERT_GE(adverts.size(), 2u);
  const auto older = adverts[adverts.size() - 2];
  const auto newer = adverts.back();
  Settle();
  EXPECT_TRUE(older->IsDestroyed());
  RewardProbe reward;
  ads->ShowRewarded(reward.Action(), "UnlockMode"); // the newer one comes on screen
  ASSERT_EQ(AdmobCalls("RewardedAd.Show"), 1u);
  const size_t loads = AdmobCalls("RewardedAd.Load");
  older->OnAdFullScreenContentClosed.Raise();
  Settle();
  EXPECT_FALSE(newer->IsDestroyed());
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), loads);
  EXPECT_EQ(reward.runs, 0);
  Admob().CloseShownAd();
  Settle();
  EXPECT_EQ(reward.runs, 1) << "the shown advert's own reward";
  EXPECT_EQ(AdmobCalls("RewardedAd.Load"), loads + 1);
}

// An event of a view posted before the view was replaced does not act on the new view.
TEST_P(AdNetworkAdmobThreads, ALateFailureOfAReplacedBannerLeavesTheNewOneAlone) {
  StartAdmob();
  Admob().QueueLoadOutcome(kAdmobBannerUnit, MobileAdsService::NoFill());
  ads->ShowBanner();
  Deliver(); // the failure is posted
  Admob().SetLoadOutcome(kAdmobBannerUnit, sdk::Outcome::Never());
  ads->DestroyBanner();
  ads->ShowBanner(); // a new view
  Settle();
  const auto view = Admob().View(kAdmobBannerUnit);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->destroyed);
  EXPECT_EQ(AdmobCalls("BannerView.Destroy"), 1u);
}

TEST_P(AdNetworkAdmobThreads, ADestroyedAdapterLeavesNothingOfTheServiceBehind) {
  StartAdmob();
  ads->ShowBanner();
  Settle();
  engine::DestroyImmediate(secondNetwork->gameObject());
  EXPECT_EQ(Admob().OnAppStateChanged().Count(), 0u);
  for (const auto& view : Admob().Views())
    EXPECT_TRUE(view.destroyed);
  world.engine().ApplicationPause(false);
  Settle();
  ExpectNoFailures();
}

} // namespace

// The simulated Mobile Ads service: its start, where its events are raised, full-screen adverts
// that show once and end by their close mode, expiry, and banner views whose destroyed loads are
// silent.
#include "sdk/MainThreadQueue.hpp"
#include "sdk/admob/MobileAds.hpp"

#include "SdkTestSupport.hpp"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sdk::admob;
using Names = std::vector<std::string>;

const std::string InterUnit = "admob-inter-1a";
const std::string RewardedUnit = "admob-rewarded-2b";
const std::string BannerUnit = "admob-banner-3c";

// What the handlers heard, in order, with the thread each ran on.
struct Heard {
  // Guards the lists below, since handlers add to them on the service thread while the test reads
  // from its own.
  std::mutex mutex;
  Names events;
  std::vector<std::thread::id> threads;
  std::vector<AdValue> paid;

  void Note(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  Names Events() {
    std::lock_guard lock(mutex);
    return events;
  }
};

class MobileAdsThreads : public sdk::test::SdkTest {
protected:
  static MobileAdsService& Admob() { return Service(); }

  void Start() {
    // Raises events on the service thread, where Settle can wait for them; otherwise they would
    // stay in the main-thread queue. Set before Initialize so that the start callback follows it
    // too.
    Admob().SetRaiseAdEventsOnMainThread(false);
    Admob().Initialize([this] { heard.Note("started"); });
    Settle();
  }
  static void Settle() { ASSERT_TRUE(Admob().Thread().WaitIdle()); }

  // Returns null when the load fails. The handler writes to locals by reference, so Settle has to
  // come before the return.
  template <class Ad> std::shared_ptr<Ad> Load(const std::string& unit) {
    std::shared_ptr<Ad> loaded;
    std::mutex mutex;
    Ad::Load(unit, AdRequest{{{"npa", "1"}}},
             [&](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
               std::lock_guard lock(mutex);
               loaded = ad;
               heard.Note(error ? "load failed " + std::to_string(error->Code) : "loaded");
             });
    Settle();
    std::lock_guard lock(mutex);
    return loaded;
  }

  void Listen(FullScreenAd& ad) {
    ad.OnAdImpressionRecorded.Subscribe([this] { heard.Note("impression"); });
    ad.OnAdPaid.Subscribe([this](const AdValue& value) {
      // Note takes and releases heard.mutex itself, so it must run before the lock below; a
      // std::mutex cannot be locked twice by one thread.
      heard.Note("paid");
      std::lock_guard lock(heard.mutex);
      heard.paid.push_back(value);
    });
    ad.OnAdFullScreenContentClosed.Subscribe([this] { heard.Note("closed"); });
    ad.OnAdFullScreenContentFailed.Subscribe(
        [this](const AdError& error) { heard.Note("failed " + std::to_string(error.Code)); });
  }

  Heard heard;
};

TEST_F(MobileAdsThreads, TheStartAnswersOnceWhereTheGameAskedForItsEvents) {
  // Does not go through Start(), which would turn off raising on the main thread.
  Admob().Initialize([this] { heard.Note("started"); });
  Admob().Initialize([this] { heard.Note("started again"); });
  Settle();
  EXPECT_TRUE(heard.Events().empty()) << "raised on the main thread: waits for its queue";
  // One item is pending after two Initialize calls: the second callback is dropped, though the
  // record counts both calls.
  EXPECT_EQ(sdk::MainThreadQueue::RunPending(), 1u);
  EXPECT_EQ(heard.Events(), Names{"started"});
  EXPECT_TRUE(Admob().MainThreadRelayExists());
  EXPECT_EQ(Admob().Calls().Count("Initialize"), 2u);

  sdk::ResetAll();
  Start();
  // Start() has waited for the service, so the last entry is the thread of the start callback.
  EXPECT_EQ(heard.threads.back(), Admob().Thread().WorkerId());
}

TEST_F(MobileAdsThreads, AFullScreenAdvertShowsOnceThenEndsByItsCloseMode) {
  Start();
  Admob().SetPaidValue(InterUnit, 4200, "EUR", PrecisionType::Estimated);
  auto ad = Load<InterstitialAd>(InterUnit);
  ASSERT_TRUE(ad);
  EXPECT_EQ(Admob().Calls().Last("InterstitialAd.Load")->args["extras"]["npa"], "1");
  Listen(*ad);
  EXPECT_TRUE(ad->CanShowAd());
  ad->Show();
  Settle();
  EXPECT_FALSE(ad->CanShowAd()) << "used up";
  EXPECT_EQ(heard.Events(), (Names{"started", "loaded", "impression", "paid", "closed"}));
  EXPECT_EQ(heard.paid.at(0).Value, 4200);
  EXPECT_EQ(heard.paid.at(0).CurrencyCode, "EUR");
  // The advert was spent by the first show, so this one only raises a failure.
  ad->Show();
  Settle();
  EXPECT_EQ(heard.Events().back(), "failed " + std::to_string(ErrorCode::NotReady));

  // From here an advert stays up until CloseShownAd; the interstitial above closed by itself.
  Admob().SetCloseMode(CloseMode::OnClose);
  auto rewarded = Load<RewardedAd>(RewardedUnit);
  Listen(*rewarded);
  rewarded->Show([this](const Reward&) { heard.Note("reward"); });
  Settle();
  ASSERT_TRUE(Admob().Shown());
  EXPECT_EQ(Admob().Shown()->kind, AdKind::Rewarded);
  EXPECT_EQ(heard.Events().back(), "paid") << "on screen until its close button";
  Admob().CloseShownAd();
  Settle();
  // Kept in a variable because both iterators must come from one vector and Events() returns a new
  // copy each time.
  const auto events = heard.Events();
  // The reward was not given while the advert was on screen; it comes with the close, just before
  // "closed".
  EXPECT_EQ(Names(events.end() - 2, events.end()), (Names{"reward", "closed"}));
  EXPECT_FALSE(Admob().Shown());
}

TEST_F(MobileAdsThreads, ExpiredDestroyedAndUnfilledAdvertsCannotShow) {
  Start();
  // Expires the advert as soon as it has loaded. The pointer is still returned, but CanShowAd() is
  // false.
  Admob().SetExpiry(InterUnit, 0);
  auto expiring = Load<InterstitialAd>(InterUnit);
  Settle();
  EXPECT_FALSE(expiring->CanShowAd());

  auto destroyed = Load<RewardedAd>(RewardedUnit);
  Listen(*destroyed);
  // Takes effect at once: neither check below waits for the service thread.
  destroyed->Destroy();
  EXPECT_FALSE(destroyed->CanShowAd());
  EXPECT_EQ(destroyed->OnAdPaid.Count(), 0u) << "its handlers go with it";

  Admob().SetLoadOutcome(RewardedUnit, MobileAdsService::NoFill());
  EXPECT_FALSE(Load<RewardedAd>(RewardedUnit));
  EXPECT_EQ(heard.Events().back(), "load failed " + std::to_string(ErrorCode::NoFill));
}

TEST_F(MobileAdsThreads, ABannerViewPaysWhenItComesOnScreenAndADestroyedOneHearsNothing) {
  Start();
  auto view = BannerView::Create(BannerUnit, AdSize{320, 50}, AdPosition::Top);
  view->OnBannerAdLoaded.Subscribe([this] { heard.Note("loaded"); });
  view->OnAdPaid.Subscribe([this](const AdValue&) { heard.Note("paid"); });
  view->LoadAd(AdRequest{});
  Settle();
  EXPECT_EQ(heard.Events(), (Names{"started", "loaded", "paid"})) << "visible once loaded";
  // Hiding and showing needs no new load to count as another impression.
  view->Hide();
  view->Show();
  Settle();
  EXPECT_EQ(heard.Events().back(), "paid") << "back on screen: a new impression";

  // The delay lets Destroy come before the answer, so the load is still open when the view goes.
  Admob().SetLoadOutcome(BannerUnit, sdk::Outcome::Delay(0.01, sdk::Outcome::Success()));
  view->LoadAd(AdRequest{});
  view->Destroy();
  Settle();
  // Four events: started, loaded and two paid. The load that was open at Destroy adds none.
  EXPECT_EQ(heard.Events().size(), 4u);
  // A destroyed view can still be looked up by its unit and is marked as destroyed.
  EXPECT_TRUE(Admob().View(BannerUnit)->destroyed);
}

} // namespace

/*
 * Checks when a banner loads, when it pays and when it falls silent, by comparing the ordered
 * event names heard after each delivery. Loading follows creation and refresh, while payment also
 * needs the banner to be on screen.
 */
#include "sdk/applovin/MaxSdk.hpp"

#include "MaxSdkTestSupport.hpp"

namespace {

using namespace sdk::applovin;
using namespace sdk::applovin::test;
using sdk::Delivery;
using sdk::Outcome;

TEST_P(MaxSdkDeliveryThreads, BannerLoadsWhenCreatedAndPaysOnlyWhileOnScreen) {
  Start();
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  ExpectHeldUntilPumped();
  Deliver();
  EXPECT_EQ(heard.EventNames(), Names{"Banner.Loaded"});
  EXPECT_TRUE(max.AdView(BannerUnit)->loaded);
  EXPECT_FALSE(max.AdView(BannerUnit)->visible);

  max.ShowBanner(BannerUnit);
  max.ShowBanner(BannerUnit); // already on screen: no second impression
  Deliver();
  max.Refresh(BannerUnit); // a refresh on screen is a new impression
  Deliver();
  max.HideBanner(BannerUnit);
  // Off screen, a refresh loads but does not pay, so the five events end with a load that has no
  // payment after it.
  max.Refresh(BannerUnit);
  Deliver();
  EXPECT_EQ(heard.EventNames(), (Names{"Banner.Loaded", "Banner.Paid", "Banner.Loaded",
                                       "Banner.Paid", "Banner.Loaded"}));
  ExpectAllOnTheServiceThread();
}

TEST_F(MaxSdkScriptThreads, DestroyedBannerHearsNothingOfItsLateLoad) {
  Start();
  max.Thread().SetDelivery(Delivery::Pumped);
  max.QueueLoadOutcome(BannerUnit, Outcome::Delay(3600, Outcome::Success("Late")));
  max.CreateBanner(BannerUnit, BannerPosition::BottomCenter);
  max.DestroyBanner(BannerUnit);
  max.CreateBanner(BannerUnit, BannerPosition::TopCenter); // made anew: loads at once
  max.Thread().PumpAll();
  EXPECT_EQ(heard.EventNames(), Names{"Banner.Loaded"});
  // The delayed outcome went to the destroyed banner's load; the default network name shows that
  // the new banner's own load was heard.
  EXPECT_EQ(heard.Last("Banner.Loaded")->info.networkName, "AppLovin");

  max.Refresh(BannerUnit);
  // Destroyed with a refresh still pending: the count stays at 1.
  max.DestroyBanner(BannerUnit);
  max.Thread().PumpAll();
  EXPECT_EQ(heard.EventNames().size(), 1u);
  EXPECT_FALSE(max.AdView(BannerUnit));
}

} // namespace

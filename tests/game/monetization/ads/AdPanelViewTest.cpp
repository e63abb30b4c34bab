// The advert panel of the running game: what it shows and its close button.
#include "game/monetization/ads/AdPanelView.hpp"
#include "engine/ui/Overlay.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"

namespace {

using sdk::Delivery;
namespace applovin = sdk::applovin;

// The fixture leaves the mediation service started, with one interstitial loaded and the panel
// created. In pumped mode the service's events wait for PumpAll, so the start and the load each
// need their own pump before the next step.
class AdPanelViewTest : public AdsTest {
protected:
  AdPanelViewTest() {
    max.Thread().SetDelivery(Delivery::Pumped);
    max.SetCloseMode(applovin::CloseMode::OnClose);
    max.SetSdkKey("test-key");
    max.InitializeSdk({"inter"});
    max.Thread().PumpAll();
    max.LoadInterstitial("inter");
    max.Thread().PumpAll();
    AdPanelView::Create();
  }
  const engine::OverlayDraw* Drawn(const std::string& text) {
    return engine::Overlay::Current().FindLast(text);
  }
  // The initializer binds this reference before the constructor's body runs, which is why the body
  // can already use it.
  applovin::MaxSdkService& max = applovin::Service();
};

TEST_F(AdPanelViewTest, AShownAdvertIsAPanelUntilItsCloseButtonIsPressed) {
  world.Frame();
  EXPECT_EQ(Drawn("Advert: Interstitial"), nullptr);

  max.ShowInterstitial("inter");
  max.Thread().PumpAll();
  world.Frame();
  EXPECT_NE(Drawn("Advert: Interstitial"), nullptr);
  ASSERT_NE(Drawn("Close"), nullptr);

  // The press is handled in the next frame, and the close events it causes then wait for the pump.
  // Only after both steps is the advert gone, and one more frame draws without it.
  engine::Overlay::Current().PressButton("Close");
  world.Frame();
  max.Thread().PumpAll();
  EXPECT_FALSE(max.Shown());
  world.Frame();
  EXPECT_EQ(Drawn("Advert: Interstitial"), nullptr);
}

TEST_F(AdPanelViewTest, TheSecondNetworksAdvertIsAPanelToo) {
  auto& admob = sdk::admob::Service();
  // Callbacks stay on this service's own thread, so WaitIdle is enough and no frame is needed
  // before the loaded advert is read.
  admob.SetRaiseAdEventsOnMainThread(false);
  admob.SetCloseMode(sdk::admob::CloseMode::OnClose);
  admob.Initialize([] {});
  ASSERT_TRUE(admob.Thread().WaitIdle());
  std::shared_ptr<sdk::admob::RewardedAd> ad;
  sdk::admob::RewardedAd::Load("rewarded", {}, [&](auto loaded, auto) { ad = loaded; });
  ASSERT_TRUE(admob.Thread().WaitIdle());
  ASSERT_TRUE(ad);
  ad->Show([](const sdk::admob::Reward&) {});
  world.Frame();
  EXPECT_NE(Drawn("Advert: Rewarded"), nullptr);

  engine::Overlay::Current().PressButton("Close");
  world.Frame();
  ASSERT_TRUE(admob.Thread().WaitIdle());
  EXPECT_FALSE(admob.Shown());
}

} // namespace

/*
 * Draws a panel over the advert being shown and closes that advert from a button. Each GUI pass
 * asks the AppLovin service first and turns to AdMob only when it shows nothing, so a pass draws
 * at most one advert's panel. No state is kept between passes: title, countdown and button follow
 * from what the services report.
 */
#include "game/monetization/ads/AdPanelView.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/GUI.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/applovin/MaxSdk.hpp"

#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace {

// Whole seconds left of a rewarded countdown, or 0 once it has run out.
int SecondsLeft(const sdk::applovin::ShownAd& ad) {
  if (!ad.rewardCountdownRunning) return 0;
  std::chrono::duration<double> left = ad.rewardAt - std::chrono::steady_clock::now();
  // Rounded up, so 4.2 seconds left reads as 5 and the result stays above 0 until the reward
  // moment is reached.
  return left.count() > 0 ? static_cast<int>(std::ceil(left.count())) : 0;
}

} // namespace

// Each call builds another object with its own panel; an existing one is not looked up.
AdPanelView& AdPanelView::Create() {
  engine::GameObject& object = engine::GameObject::Create("Advert Panel");
  engine::DontDestroyOnLoad(object);
  return object.AddComponent<AdPanelView>();
}

void AdPanelView::OnGUI() {
  auto& max = sdk::applovin::Service();
  auto shown = max.Shown();
  if (!shown) {
    OnGUISecondNetwork();
    return;
  }
  // Returns before a button is drawn, so the panel offers no way to close the advert during the
  // countdown.
  if (int left = SecondsLeft(*shown); left > 0) {
    Title(ToString(shown->format));
    engine::GUI::Label(CornerRect(), fmt::format("Reward in {} s", left));
    return;
  }
  if (TitleAndClose(ToString(shown->format))) max.CloseShownAd();
}

// The second network's adverts close by their button; a rewarded one pays when it closes.
void AdPanelView::OnGUISecondNetwork() {
  auto& admob = sdk::admob::Service();
  const auto shown = admob.Shown();
  if (!shown) return;
  if (TitleAndClose(sdk::admob::ToString(shown->kind))) admob.CloseShownAd();
}

void AdPanelView::Title(const std::string& format) {
  const float width = static_cast<float>(engine::Display::Width());
  const float height = static_cast<float>(engine::Display::Height());
  engine::GUIStyle title;
  title.alignment = engine::TextAnchor::MiddleCenter;
  title.fontSize = static_cast<int>(height * 0.06f);
  engine::GUI::Label({0, 0, width, height}, fmt::format("Advert: {}", format), title);
}

engine::Rect AdPanelView::CornerRect() {
  const float width = static_cast<float>(engine::Display::Width());
  const float height = static_cast<float>(engine::Display::Height());
  return {width * 0.8f, height * 0.04f, width * 0.16f, height * 0.08f};
}

bool AdPanelView::TitleAndClose(const std::string& format) {
  Title(format);
  const engine::Rect corner = CornerRect();
  const float width = static_cast<float>(engine::Display::Width());
  // Shares the countdown label's row and right edge: at width 1000 the label spans 800 to 960, the
  // button 860 to 960.
  return engine::GUI::Button({width * 0.86f, corner.y, width * 0.1f, corner.height}, "Close");
}

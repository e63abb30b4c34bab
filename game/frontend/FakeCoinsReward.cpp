/*
 * Runs the coin carousel with two stacked layers: Prev holds the outgoing offer and Next the
 * incoming one. Start fills both layers through Init and starts the endless routine only when Init
 * returns true. The routine then repeats a fade, a wait and a swap of the layers. rewardCoins
 * changes whenever a fade begins, and the reward callback reads it to decide how much to grant.
 */
#include "game/frontend/FakeCoinsReward.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "game/foundation/GameData.hpp"
#include "game/frontend/FrontendAdverts.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "game/frontend/UiClick.hpp"

#include <algorithm>

namespace {

constexpr float kCrossFadeSeconds = 1.5f;

void Show(engine::Image& image, const std::string& sprite) {
  image.sprite = sprite;
  image.SetNativeSize();
}

} // namespace

void FakeCoinsReward::Start() {
  if (Init()) StartRoutine(PlayImageAnimation());
}

bool FakeCoinsReward::Init() {
  if (Rewards.empty()) {
    engine::Log::Error("FakeCoinsReward: no offers; the carousel does not start", this);
    return false;
  }
  rewardCoins = Rewards[0].Coins;
  PrevGroup->alpha = 1;
  Show(*PrevImg, Rewards[0].Sprite);
  PrevText->text = std::to_string(Rewards[0].Coins);
  NextGroup->alpha = 0;
  if (Rewards.size() < 2) {
    engine::Log::Error("FakeCoinsReward: one offer only; the carousel does not start", this);
    return false;
  }
  Show(*NextImg, Rewards[1].Sprite);
  NextText->text = std::to_string(Rewards[1].Coins);
  return true;
}

engine::Routine FakeCoinsReward::PlayImageAnimation() {
  const double delay = NextImageDelay; // kept for every wait, whatever the field does later
  co_await engine::Seconds(delay);
  // The reward follows the incoming offer from the first frame of its fade, as SwapSprites also
  // arranges for later rounds.
  rewardCoins = Rewards[1].Coins;
  while (true) {
    for (float t = 0; t < 1;) {
      t += engine::Time::DeltaTime() / kCrossFadeSeconds;
      const float shown = std::clamp(t, 0.0f, 1.0f);
      PrevGroup->alpha = 1 - shown;
      NextGroup->alpha = shown;
      co_await engine::NextFrame();
    }
    co_await engine::Seconds(delay);
    // No wait separates the swap from the next fade step, so Prev, now holding the picture just
    // shown in Next, becomes visible again in the same frame.
    SwapSprites();
  }
}

void FakeCoinsReward::SwapSprites() {
  // With three offers and the default start at 1, the index runs 1, 2, 0, 1.
  if (++animIndex >= static_cast<int>(Rewards.size())) animIndex = 0;
  rewardCoins = Rewards[animIndex].Coins;
  PrevText->text = NextText->text;
  Show(*PrevImg, NextImg->sprite);
  NextText->text = std::to_string(Rewards[animIndex].Coins);
  Show(*NextImg, Rewards[animIndex].Sprite);
}

// The coins are those on show when the reward arrives; once the carousel is gone, those on show
// at the tap. Either way they are saved before the menu is told.
void FakeCoinsReward::RewardCoins() {
  PlayUiClick();
  FrontendAdverts::Current().ShowRewarded(
      [offer = engine::Ref<FakeCoinsReward>(this), tapped = rewardCoins] {
        engine::Log::Info("GetReward");
        const FakeCoinsReward* alive = offer.Get();
        GameData::Instance().AddCoins(alive ? alive->rewardCoins : tapped);
        GameData::Save();
        if (MainMenuHandler* menu = MainMenuHandler::Instance()) menu->UpdateCoinsUI();
      },
      "MainMenu_FakeReward");
}

#pragma once
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <string>
#include <vector>

// One offer of the coin carousel (scene data): its picture and the coins it shows and grants.
struct FakeRewardUI {
  static void Describe(engine::TypeInfo<FakeRewardUI>& t) {
    t.Field("Sprite", &FakeRewardUI::Sprite).Field("Coins", &FakeRewardUI::Coins);
  }

  std::string Sprite;
  int Coins = 0;
};

// The main menu's coin offer: a carousel that cross-fades through its offers on game time and,
// for a rewarded advert, grants the coins of the offer on show when the reward arrives.
class FakeCoinsReward : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<FakeCoinsReward>& t) {
    t.Field("PrevGroup", &FakeCoinsReward::PrevGroup)
        .Field("NextGroup", &FakeCoinsReward::NextGroup)
        .Field("PrevImg", &FakeCoinsReward::PrevImg)
        .Field("NextImg", &FakeCoinsReward::NextImg)
        .Field("PrevText", &FakeCoinsReward::PrevText)
        .Field("NextText", &FakeCoinsReward::NextText)
        .Field("NextImageDelay", &FakeCoinsReward::NextImageDelay)
        .Field("Rewards", &FakeCoinsReward::Rewards)
        .Field("rewardCoins", &FakeCoinsReward::rewardCoins)
        .Field("animIndex", &FakeCoinsReward::animIndex)
        .Method("RewardCoins", &FakeCoinsReward::RewardCoins);
  }

  void RewardCoins();

  engine::Ref<engine::CanvasGroup> PrevGroup; // the offer fading out
  engine::Ref<engine::CanvasGroup> NextGroup; // the offer fading in
  engine::Ref<engine::Image> PrevImg;
  engine::Ref<engine::Image> NextImg;
  engine::Ref<engine::Text> PrevText;
  engine::Ref<engine::Text> NextText;
  float NextImageDelay = 3; // seconds an offer stays on show between two cross-fades
  std::vector<FakeRewardUI> Rewards;
  int rewardCoins = 0; // what a reward grants now
  int animIndex = 1;   // the offer in the Next layer

protected:
  void Start() override;

private:
  // False, with an error line, when there are fewer than two offers; the layers are set as far
  // as the offers go.
  bool Init();
  engine::Routine PlayImageAnimation();
  void SwapSprites();
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>

// A rewarded-advert button: asks the facade for a rewarded advert under its placement and raises
// its scene-bound event when the reward is granted. A request that finds no advert leaves the
// reward pending in the facade; the event is raised only if it is granted later, and never once
// this component is gone.
class RewardedAdAdapter : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<RewardedAdAdapter>& t) {
    t.Field("PlacementName", &RewardedAdAdapter::PlacementName)
        .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
        .Method("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
  }

  void CallRewardedAd();

  std::string PlacementName;      // scene data
  engine::Event OnRewardComplete; // scene data: its listeners
};

#pragma once
#include "engine/core/Behaviour.hpp"

#include <string>

// An older placement reporter, kept for scenes that still carry it; nothing calls it.
class SendEvents : public engine::Behaviour {
public:
  static inline std::string RewardPlace;
  static inline std::string IntersitialPlace;

  // Sends {"RewardVideo Events": RewardPlace} as "Placements" and clears it; an empty place is
  // logged as an error. Never throws.
  static void ReportRewardedAD();
  // The same with IntersitialPlace and "Intersitial Events".
  static void ReportIntersitial();
};

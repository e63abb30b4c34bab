/*
 * Adds up frame time as a fraction of the duration and reports it raw or as a percentage.
 */
#include "game/frontend/LoadingFill.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

LoadingFill::LoadingFill(float duration) : duration_(duration) {
  // Written as a negation so that a NaN duration also counts as full.
  if (!(duration_ > 0)) fill_ = 1;
}

void LoadingFill::Advance() {
  if (duration_ > 0) fill_ += engine::Time::DeltaTime() / duration_;
}

std::string LoadingFill::Percent() const {
  return std::to_string(static_cast<int>(std::floor(std::clamp(fill_, 0.0f, 1.0f) * 100))) + "%";
}

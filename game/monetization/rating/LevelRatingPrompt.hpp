#pragma once
#include "game/monetization/rating/FakeRating.hpp"

// The level results' rating prompt: the run's star prompt offered, when the run has one.
inline bool ShowLevelRatingPrompt() {
  FakeRating* prompt = FakeRating::instance.Get();
  if (!prompt) return false;
  prompt->ShowFakeRatingPanel();
  return true;
}

#pragma once
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "game/monetization/rating/AppRating.hpp"
#include "game/monetization/rating/FakeRating.hpp"
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"
#include "sdk/review/ReviewService.hpp"
#include "tests/game/monetization/ads/AdsWorldSupport.hpp"

#include <algorithm>
#include <string>

// The advert facade of the run, the rating prompt and the review wrapper made from their
// templates, and the review service answering only when the test lets it.
class RatingWorld : public AdsWorld {
protected:
  RatingWorld() {
    engine::RegisterUiTypes();
    RegisterMonetizationRatingTypes();
    Review().Thread().SetDelivery(sdk::Delivery::Pumped);
  }

  static sdk::review::ReviewService& Review() { return sdk::review::Service(); }

  static engine::GameObject& Make(const std::string& templatePath) {
    auto original = engine::Engine::Current().assets().LoadTemplate(templatePath);
    return engine::Instantiate(*original);
  }
  FakeRating& MakePrompt() {
    auto& prompt = *Make("monetization/RatingPrompt").GetComponent<FakeRating>();
    world.Frame();
    return prompt;
  }
  AppRating& MakeReview() {
    auto& review = *Make("monetization/AppRating").GetComponent<AppRating>();
    world.Frame();
    return review;
  }

  // The review service answers what it was asked; the routines waiting on it go on.
  void AnswerReview() {
    while (Review().Thread().PumpAll() > 0) {
    }
    world.Frames(2);
  }

  // Until just before a press's submission, then the frame that runs it.
  void RunToSubmission() {
    world.RunSeconds(FakeRating::SubmitDelay - TestWorld::kFrame);
    EXPECT_EQ(engine::Prefs::GetInt("IsRated", 0), 0) << "submitted too early";
    world.Frame();
  }

  static size_t StorePageOpenings() {
    return static_cast<size_t>(
        std::ranges::count(engine::Application::openedURLs(), AppRating::StorePageUrl()));
  }

  static std::vector<bool> StarsShown(const FakeRating& prompt) {
    std::vector<bool> shown;
    for (const auto& star : prompt.stars)
      shown.push_back(star->activeSelf());
    return shown;
  }
};

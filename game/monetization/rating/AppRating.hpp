#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "sdk/review/ReviewService.hpp"

#include <optional>
#include <string>

// The store's in-app review on a run-long object: asks for review information when it starts,
// launches the review flow on request and falls back to the store's app-details page when the
// service fails. The first one of the run is the live one; a later one removes its own object.
class AppRating : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<AppRating>& t) {
    t.Method("Init", &AppRating::Init).Method("RateAndReview", &AppRating::RateAndReview);
  }

  static inline engine::Ref<AppRating> instance;

  // Launches the review flow with the information at hand, asking for it first (and opening the
  // store page when that fails) when there is none; a failed launch opens the store page.
  engine::Routine LaunchReview();
  // Asks for review information; on a failure, `force` opens the store page.
  engine::Routine InitReview(bool force);
  void Init();
  void RateAndReview();

  // The store's app-details page of this app.
  static std::string StorePageUrl();

protected:
  void Start() override;

private:
  static void OpenStorePage();

  std::optional<sdk::review::ReviewManager> reviewManager;
  std::optional<sdk::review::ReviewInfo> reviewInfo; // used up by every launch
  engine::RoutineHandle initRoutine;
};

/*
 * Fetches review information ahead of time and spends it on a review launch. Start and Init run
 * InitReview, which fills reviewInfo; LaunchReview uses that, or awaits a fetch of its own when
 * there is none. Both routines wait until the service's operation reports done before reading its
 * result.
 */
#include "game/monetization/rating/AppRating.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/platform/Application.hpp"

namespace {

using sdk::review::ReviewErrorCode;
using sdk::review::ReviewOperationPtr;

engine::WaitAwaiter Completion(ReviewOperationPtr operation) {
  return engine::Until([operation = std::move(operation)] { return operation->isDone(); });
}

} // namespace

void AppRating::Start() {
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  initRoutine = StartRoutine(InitReview(false));
}

void AppRating::Init() { initRoutine = StartRoutine(InitReview(false)); }

void AppRating::RateAndReview() { StartRoutine(LaunchReview()); }

engine::Routine AppRating::InitReview(bool force) {
  if (!reviewManager) reviewManager.emplace();
  const ReviewOperationPtr request = reviewManager->RequestReviewFlow();
  co_await Completion(request);
  if (request->Error() == ReviewErrorCode::NoError) {
    engine::Log::Info("Review Initialized");
    reviewInfo = request->GetResult();
    co_return;
  }
  if (force) OpenStorePage();
}

engine::Routine AppRating::LaunchReview() {
  if (!reviewInfo) {
    // Stops the quiet fetch still under way, so it does not run beside the forced one.
    if (initRoutine) StopRoutine(initRoutine);
    co_await InitReview(true);
    // Still empty means the forced fetch failed and has already opened the store page.
    if (!reviewInfo) co_return;
  }
  engine::Log::Info("Launching Review");
  const ReviewOperationPtr launch = reviewManager->LaunchReviewFlow(*reviewInfo);
  co_await Completion(launch);
  // Cleared before the error check, so the next launch fetches anew even after a failure.
  reviewInfo.reset();
  if (launch->Error() != ReviewErrorCode::NoError) OpenStorePage();
}

std::string AppRating::StorePageUrl() {
  return "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
}

void AppRating::OpenStorePage() { engine::Application::OpenURL(StorePageUrl()); }

/*
 * Runs the review flow as a routine in two awaited steps: a request that yields the review info,
 * then a launch that needs it.
 */
#include "game/frontend/InAppReview.hpp"

#include "engine/core/Log.hpp"

namespace {

engine::WaitAwaiter Completion(const sdk::review::ReviewOperationPtr& operation) {
  // The lambda keeps its own copy of the pointer because it is polled after this function has
  // returned.
  return engine::Until([operation] { return operation->isDone(); });
}

} // namespace

void InAppReview::Awake() { Instance = engine::Ref<InAppReview>(this); }

void InAppReview::ShowInGameRating() { StartRoutine(RequestReview()); }

engine::Routine InAppReview::RequestReview() {
  // A copy, since another press replaces _reviewManager while this routine waits.
  const sdk::review::ReviewManager client = _reviewManager.emplace();
  auto request = client.RequestReviewFlow();
  co_await Completion(request);
  auto info = request->GetResult();
  if (request->Error() != sdk::review::ReviewErrorCode::NoError || !info) co_return;
  auto launch = client.LaunchReviewFlow(*info);
  co_await Completion(launch);
  if (launch->Error() == sdk::review::ReviewErrorCode::NoError)
    engine::Log::Info("In app Review Successfull!");
}

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "sdk/review/ReviewService.hpp"

#include <optional>

// The in-game rating button: asks the store for its review flow and launches it. A failed
// request or launch ends quietly; there is no fallback to the store page.
class InAppReview : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<InAppReview>& t) {
    t.Method("ShowInGameRating", &InAppReview::ShowInGameRating);
  }

  static inline engine::Ref<InAppReview> Instance; // the one created last

  // Each press starts its own request with a client of its own.
  void ShowInGameRating();

protected:
  void Awake() override;

private:
  engine::Routine RequestReview();

  std::optional<sdk::review::ReviewManager> _reviewManager; // the client of the latest request
};

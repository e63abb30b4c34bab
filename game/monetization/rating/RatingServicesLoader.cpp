#include "game/monetization/rating/RatingServicesLoader.hpp"

#include "engine/core/Objects.hpp"
#include "game/monetization/rating/ANROperation.hpp"
#include "game/monetization/rating/AppRating.hpp"
#include "game/monetization/rating/FakeRating.hpp"

namespace {

// The run-long objects are all roots kept across loads, found also while the first one waits
// for its start.
template <class T> bool RunHas() { return !engine::FindObjectsByType<T>().empty(); }

void Make(const engine::Ref<engine::GameObject>& original) {
  if (original) engine::Instantiate(*original);
}

} // namespace

void RatingServicesLoader::Awake() {
  if (!RunHas<FakeRating>()) Make(Prompt);
  if (!RunHas<AppRating>()) Make(Review);
  if (!RunHas<ANROperation>()) Make(Watchdog);
}

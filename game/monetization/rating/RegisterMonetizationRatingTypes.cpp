/*
 * Ties four component classes to the text names by which scene data refers to them; changing a
 * string here would leave existing scenes naming a type that is not registered.
 */
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/rating/ANROperation.hpp"
#include "game/monetization/rating/AppRating.hpp"
#include "game/monetization/rating/FakeRating.hpp"
#include "game/monetization/rating/RatingServicesLoader.hpp"

void RegisterMonetizationRatingTypes() {
  engine::RegisterType<FakeRating>("FakeRating");
  engine::RegisterType<AppRating>("AppRating");
  engine::RegisterType<ANROperation>("ANROperation");
  engine::RegisterType<RatingServicesLoader>("RatingServicesLoader");
}

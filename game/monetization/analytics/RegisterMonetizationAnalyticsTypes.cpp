/*
 * Makes SendEvents known to the type registry, so that scene data can name it.
 */
#include "game/monetization/analytics/RegisterMonetizationAnalyticsTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/analytics/SendEvents.hpp"

void RegisterMonetizationAnalyticsTypes() { engine::RegisterType<SendEvents>("SendEvents"); }

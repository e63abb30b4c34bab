/*
 * Makes the dispatcher and the log-switch component known to the engine's type registry under
 * their class names.
 */
#include "game/monetization/services/RegisterMonetizationServicesTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/services/MonetizationDebugger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"

void RegisterMonetizationServicesTypes() {
  engine::RegisterType<ThreadDispatcher>("ThreadDispatcher");
  engine::RegisterType<MonetizationDebugger>("MonetizationDebugger");
}

/*
 * Registers the connectivity check, the popup manager and the popup itself with the engine's type
 * registry, each under a string that matches its class name.
 */
#include "game/monetization/connectivity/RegisterMonetizationConnectivityTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/connectivity/CheckInternetOverTime.hpp"
#include "game/monetization/connectivity/InternetPanelManager.hpp"
#include "game/monetization/connectivity/NoInternetPanel.hpp"

void RegisterMonetizationConnectivityTypes() {
  engine::RegisterType<CheckInternetOverTime>("CheckInternetOverTime");
  engine::RegisterType<InternetPanelManager>("InternetPanelManager");
  engine::RegisterType<NoInternetPanel>("NoInternetPanel");
}

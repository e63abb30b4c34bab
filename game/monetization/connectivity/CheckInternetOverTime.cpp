/*
 * Adds up unscaled frame time and, whenever it passes one second, compares the connection with the
 * last known state and calls back on a change.
 */
#include "game/monetization/connectivity/CheckInternetOverTime.hpp"

#include "engine/core/Time.hpp"
#include "game/monetization/services/AdConstants.hpp"

void CheckInternetOverTime::SetCallback(std::function<void(bool)> onStatusChange) {
  statusChanged = std::move(onStatusChange);
}

void CheckInternetOverTime::Update() {
  timer += engine::Time::UnscaledDeltaTime();
  if (timer <= 1) return;
  // Drops the overshoot, so checks come slightly more than a second apart.
  timer = 0;
  const bool online = AdConstants::InternetAvailable();
  if (online == status) return;
  status = online;
  if (statusChanged) statusChanged(status);
}

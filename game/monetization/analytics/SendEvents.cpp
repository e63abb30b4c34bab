/*
 * Sends a stored place to AppMetrica and then clears it, so a place is reported once each time it
 * is set.
 */
#include "game/monetization/analytics/SendEvents.hpp"

#include "engine/core/Log.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"

namespace {

// The place is a reference, so clearing it empties the caller's static member.
void Report(std::string& place, const char* parameter, const char* placeName) {
  try {
    if (place.empty()) {
      engine::Log::Error(std::string(placeName) + " is Null");
      return;
    }
    sdk::appmetrica::Service().ReportEvent("Placements", {{parameter, place}});
    // Reached only when the report did not throw; after a failure the place stays for the next
    // call.
    place.clear();
  } catch (...) {
    // An analytics report must never break the game that sent it.
  }
}

} // namespace

void SendEvents::ReportRewardedAD() { Report(RewardPlace, "RewardVideo Events", "RewardPlace"); }

void SendEvents::ReportIntersitial() {
  Report(IntersitialPlace, "Intersitial Events", "IntersitialPlace");
}

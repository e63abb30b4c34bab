/*
 * Gives the event name for a type; any value but GameData yields "Extras".
 */
#include "game/monetization/analytics/AnalyticsType.hpp"

const char* ToString(AnalyticsType type) {
  return type == AnalyticsType::GameData ? "GameData" : "Extras";
}

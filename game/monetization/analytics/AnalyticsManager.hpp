#pragma once
#include "game/monetization/analytics/AdNetwork.hpp"
#include "game/monetization/analytics/AnalyticsType.hpp"
#include "game/monetization/analytics/PaidValue.hpp"
#include "game/monetization/services/AdFormat.hpp"
#include "sdk/applovin/MaxTypes.hpp"
#include "sdk/gadsme/Gadsme.hpp"

#include <string>
#include <vector>

// Everything the game tells AppMetrica, and the revenue of every paid advert impression, sent to
// Firebase Analytics (once it collects), Adjust and AppMetrica. Main thread, except the billboard
// report, which runs wherever the billboard SDK raises its impressions and shares no state.
class AnalyticsManager {
public:
  // The placement of the latest interstitial or rewarded request; the placement and revenue
  // reports of whatever advert is shown later carry it. Main thread.
  static inline std::string PlacementName = "none";

  // One AppMetrica custom event named after `type`, carrying the items nested into JSON
  // ({"a":{"b":"c"}}; a single item is a bare JSON string). Sends nothing for no items.
  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
  // The AppMetrica event "Placements": {"<format>":"<PlacementName>"}. `network` is not read.
  static void ReportPlacementEvent(AdNetwork network, AdFormat format);

  static void ReportRevenue_Applovin(const sdk::applovin::AdInfo& adInfo, AdFormat format);
  // `adUnit` is the unit the adapter used for the format.
  static void ReportRevenue_Admob(const PaidValue& adValue, AdFormat format,
                                  const std::string& adUnit);
  // Any thread.
  static void ReportRevenue_Gadsme(const sdk::gadsme::ImpressionData& impression);

  // The items as nested JSON, with every item escaped as a JSON string. Main thread: it builds
  // in the one shared builder.
  static std::string GetJsonFromParams(const std::vector<std::string>& data);

  // Back to a fresh process (tests).
  static void ResetForTests() { PlacementName = "none"; }

private:
  static bool IsNullOrEmpty(const std::vector<std::string>& data) { return data.empty(); }

  static inline std::string stringBuilder;
};

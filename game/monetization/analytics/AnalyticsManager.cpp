/*
 * Turns game events and paid advert impressions into service calls. Custom and placement events
 * become nested JSON for AppMetrica, built in one shared string. Each revenue function maps its
 * network's impression to a RevenueReport, which Send passes to Firebase, Adjust and AppMetrica in
 * that order, leaving out Firebase until it collects and Adjust when the report has no part for
 * it. The billboard path takes its placement from the impression and touches neither the shared
 * placement nor the shared string, so it can run off the main thread.
 */
#include "game/monetization/analytics/AnalyticsManager.hpp"

#include "game/monetization/analytics/FirebaseManager.hpp"
#include "sdk/adjust/Adjust.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/firebase/Firebase.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fmt/format.h>
#include <optional>

namespace {

using sdk::appmetrica::AdType;

// A quote, a backslash or a control character would end or break the JSON string it sits in.
void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20)
        out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
      else
        out += c;
    }
  }
}

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

AdType GetAdType(AdFormat format) {
  switch (format) {
  case AdFormat::Banner:
    return AdType::Banner;
  case AdFormat::MREC:
    return AdType::Mrec;
  // AppMetrica is told of a rewarded interstitial as an interstitial, not as a rewarded advert.
  case AdFormat::Interstitial:
  case AdFormat::RewardedInt:
    return AdType::Interstitial;
  case AdFormat::Rewarded:
    return AdType::Rewarded;
  case AdFormat::NativeAd:
    return AdType::Native;
  default:
    return AdType::Other;
  }
}

bool isValidPlacementName(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
         format == AdFormat::RewardedInt;
}

// Works on its own copy, so the caller's string keeps its case. The lambda takes unsigned char
// because std::tolower is undefined for most negative values.
std::string ToLower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The placement of a full-screen advert; banners and app-open adverts have none.
std::optional<std::string> PlacementFor(AdFormat format) {
  if (!isValidPlacementName(format)) return std::nullopt;
  // Read when the impression is paid, so it is the latest request's name. Only the revenue reports
  // lower its case: "Main_Menu" goes out as "main_menu" here, but unchanged in the "Placements"
  // event.
  return ToLower(AnalyticsManager::PlacementName);
}

std::string UnitName(AdFormat format, const std::string& adUnit) {
  return fmt::format("{}_{}", ToString(format), adUnit);
}

// One paid impression, as each service is told of it.
struct RevenueReport {
  // In whole units of the currency, not micro-units. The functions that fill the report copy the
  // same number into the Adjust and AppMetrica parts, so the services agree on it.
  double value = 0;
  std::string currency;
  // Firebase's "ad_impression" parameters besides the value and the currency.
  std::string platform;
  std::string source;
  std::string unitName;
  std::string format;
  // Left empty for an impression that Adjust is not told about, as with the billboards.
  std::optional<sdk::adjust::AdRevenue> adjust;
  sdk::appmetrica::AdRevenue appMetrica;
};

void Send(const RevenueReport& report) {
  // Impressions paid before the dependency check passes skip this event for good, as nothing is
  // queued here, but they still reach the services below.
  if (FirebaseManager::hasInitialized)
    sdk::firebase::Service().LogEvent("ad_impression", {{"ad_platform", report.platform},
                                                        {"ad_source", report.source},
                                                        {"ad_unit_name", report.unitName},
                                                        {"ad_format", report.format},
                                                        {"value", report.value},
                                                        {"currency", report.currency}});
  if (report.adjust) sdk::adjust::Service().TrackAdRevenue(*report.adjust);
  sdk::appmetrica::Service().ReportAdRevenue(report.appMetrica);
}

} // namespace

void AnalyticsManager::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  // For an empty list GetJsonFromParams returns a text that is not JSON, so the event is stopped
  // before it is built.
  if (IsNullOrEmpty(data)) return;
  sdk::appmetrica::Service().ReportEvent(ToString(type), GetJsonFromParams(data));
}

std::string AnalyticsManager::GetJsonFromParams(const std::vector<std::string>& data) {
  stringBuilder.clear();
  if (data.empty()) return stringBuilder;
  // The empty list has already returned; otherwise the unsigned subtraction would wrap round to a
  // huge index.
  const size_t last = data.size() - 1;
  // Each item but the last opens an object and becomes its key; the last is the innermost value.
  // For a, b, c, last is 2: the loop writes {"a":{"b": and then "c" and two closing braces follow,
  // giving {"a":{"b":"c"}}. A single item opens no object and closes none.
  for (size_t i = 0; i < last; ++i) {
    stringBuilder += '{';
    AppendQuoted(stringBuilder, data[i]);
    stringBuilder += ':';
  }
  AppendQuoted(stringBuilder, data[last]);
  stringBuilder.append(last, '}');
  // Returned as a copy, so the next call can clear the builder without changing what an earlier
  // caller holds.
  return stringBuilder;
}

// The one-member object that a two-item list nests into.
void AnalyticsManager::ReportPlacementEvent(AdNetwork, AdFormat format) {
  sdk::appmetrica::Service().ReportEvent("Placements",
                                         GetJsonFromParams({ToString(format), PlacementName}));
}

// The mediation network reports its revenue in US dollars.
void AnalyticsManager::ReportRevenue_Applovin(const sdk::applovin::AdInfo& adInfo,
                                              AdFormat format) {
  const double value = adInfo.revenue;
  // Firebase and Adjust get this combined name; AppMetrica gets the bare unit identifier, with the
  // advert type in a field of its own.
  const std::string unitName = UnitName(format, adInfo.adUnitIdentifier);
  Send({.value = value,
        .currency = "USD",
        .platform = "AppLovin",
        .source = adInfo.networkName,
        .unitName = unitName,
        .format = std::string("Applovin_") + ToString(format),
        .adjust = sdk::adjust::AdRevenue{.source = "applovin_max_sdk",
                                         .revenue = value,
                                         .currency = "USD",
                                         .adRevenueNetwork = adInfo.networkName,
                                         .adRevenueUnit = unitName},
        .appMetrica = {.adRevenue = value,
                       .currency = "USD",
                       .adType = GetAdType(format),
                       .adNetwork = adInfo.networkName,
                       .adUnitId = adInfo.adUnitIdentifier,
                       .adPlacementName = PlacementFor(format)}});
}

// Value counts millionths of the currency, so 1,500,000 becomes 1.5. A float holds every whole
// number only up to 16,777,216, so amounts above about 16.78 units may be rounded before the
// division.
void AnalyticsManager::ReportRevenue_Admob(const PaidValue& adValue, AdFormat format,
                                           const std::string& adUnit) {
  // Single precision on purpose: the reports have always carried this value.
  const double value = static_cast<double>(static_cast<float>(adValue.Value) / 1000000.0f);
  const std::string& currency = adValue.CurrencyCode;
  // A PaidValue carries only an amount and a currency, so the source is a fixed text and Adjust is
  // given neither a network nor a unit.
  Send({.value = value,
        .currency = currency,
        .platform = "Admob",
        .source = "Admob_Native",
        .unitName = UnitName(format, adUnit),
        .format = std::string("Admob_") + ToString(format),
        .adjust = sdk::adjust::AdRevenue{.source = "admob_sdk",
                                         .revenue = value,
                                         .currency = currency,
                                         .adRevenueNetwork = std::nullopt,
                                         .adRevenueUnit = std::nullopt},
        .appMetrica = {.adRevenue = value,
                       .currency = currency,
                       .adType = GetAdType(format),
                       .adNetwork = "Admob_Native",
                       .adUnitId = adUnit,
                       .adPlacementName = PlacementFor(format)}});
}

void AnalyticsManager::ReportRevenue_Gadsme(const sdk::gadsme::ImpressionData& impression) {
  // The impression's own placement, not PlacementName, which the main thread may be changing while
  // this runs.
  const std::string placement = impression.placementId.value_or("");
  Send({.value = impression.netRevenue,
        .currency = impression.currency,
        .platform = "Gadsme",
        .source = "Gadsme",
        .unitName = placement,
        .format = "Gadsme_" + impression.adFormat.name,
        .adjust = std::nullopt,
        .appMetrica = {.adRevenue = impression.netRevenue,
                       .currency = impression.currency,
                       .adType = AdType::Other,
                       .adNetwork = "Gadsme",
                       .adUnitId = std::nullopt,
                       .adPlacementName = ToLower(placement)}});
}

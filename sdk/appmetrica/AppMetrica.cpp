/*
 * Keeps a simulated analytics SDK's activation state and turns each reported item into JSON
 * arguments for Record. Activate stores the configuration under the mutex, where the two getters
 * read it until Reset clears it. Events, errors and revenue leave no state here, and none of them
 * checks for activation first.
 */
#include "sdk/appmetrica/AppMetrica.hpp"

#include <array>
#include <stdexcept>

namespace sdk::appmetrica {

const char* ToString(AdType type) {
  // The order must follow AdType, since the value is the index: Rewarded is 2 and picks the third
  // name. A value past the end makes at() throw std::out_of_range.
  static constexpr std::array names{"Native", "Banner",  "Rewarded", "Interstitial",
                                    "Mrec",   "AppOpen", "Other"};
  return names.at(static_cast<size_t>(type));
}

AppMetricaService::AppMetricaService() : SimulatedService("appmetrica", "analytics.jsonl") {}

// Stops the thread while mutex_ and config_ still exist; the base destructor runs only after they
// are destroyed.
AppMetricaService::~AppMetricaService() { Thread().Stop(); }

void AppMetricaService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  config_.reset();
}

void AppMetricaService::Activate(const Config& config) {
  Record("Activate", {{"apiKey", config.apiKey}, {"logs", config.logs}});
  std::lock_guard lock(mutex_);
  config_ = config;
}

void AppMetricaService::ReportEvent(const std::string& name, const std::string& json) {
  Record("ReportEvent", {{"name", name}, {"json", json}});
}

void AppMetricaService::ReportEvent(const std::string& name,
                                    const std::map<std::string, std::string>& parameters) {
  Record("ReportEvent", {{"name", name}, {"parameters", parameters}});
}

void AppMetricaService::ReportError(const std::exception& exception, const std::string& condition) {
  // Recorded before the script is consulted, so a report that then throws is still on record.
  Record("ReportError", {{"exception", exception.what()}, {"condition", condition}});
  // A test can make the report itself fail, as a broken native plug-in would.
  if (Outcome outcome = Script().Next("ReportError"); outcome.IsError())
    throw std::runtime_error(outcome.message);
}

void AppMetricaService::ReportAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json args{{"adRevenue", revenue.adRevenue}, {"currency", revenue.currency}};
  if (revenue.adType) args["adType"] = ToString(*revenue.adType);
  if (revenue.adNetwork) args["adNetwork"] = *revenue.adNetwork;
  if (revenue.adUnitId) args["adUnitId"] = *revenue.adUnitId;
  if (revenue.adPlacementName) args["adPlacementName"] = *revenue.adPlacementName;
  Record("ReportAdRevenue", std::move(args));
}

bool AppMetricaService::Activated() const {
  std::lock_guard lock(mutex_);
  return config_.has_value();
}

bool AppMetricaService::LogsEnabled() const {
  std::lock_guard lock(mutex_);
  // Gives false before activation as well as when logs are off.
  return config_ && config_->logs;
}

AppMetricaService& Service() {
  static AppMetricaService service;
  return service;
}

} // namespace sdk::appmetrica

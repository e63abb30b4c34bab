/*
 * Simulates the Adjust SDK by recording each call with its arguments as JSON and keeping the
 * configuration of the last start. The configuration sits behind the service's own mutex, and
 * whether the service has started and its log level are both read from it.
 */
#include "sdk/adjust/Adjust.hpp"

#include <array>

namespace sdk::adjust {

const char* ToString(LogLevel level) {
  static constexpr std::array names{"Verbose", "Debug",  "Info",    "Warn",
                                    "Error",   "Assert", "Suppress"};
  // A value outside the enum throws std::out_of_range.
  return names.at(static_cast<size_t>(level));
}

void ThirdPartySharing::AddGranularOption(std::string partner, std::string key, std::string value) {
  granularOptions.push_back({std::move(partner), std::move(key), std::move(value)});
}

AdjustService::AdjustService() : SimulatedService("adjust", "analytics.jsonl") {}

// The thread belongs to the base class and would outlive this class's members, so it stops before
// they are destroyed.
AdjustService::~AdjustService() { Thread().Stop(); }

void AdjustService::Reset() {
  // Comes before the lock: it waits for a running callback, which must not be left waiting for
  // this mutex.
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  config_.reset();
}

void AdjustService::InitSdk(const Config& config) {
  Record("InitSdk",
         {{"appToken", config.appToken},
          {"environment", config.environment == Environment::Sandbox ? "sandbox" : "production"},
          {"allowSuppressLogLevel", config.allowSuppressLogLevel},
          {"logLevel", ToString(config.logLevel)}});
  std::lock_guard lock(mutex_);
  config_ = config;
}

void AdjustService::TrackAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json args{
      {"source", revenue.source}, {"revenue", revenue.revenue}, {"currency", revenue.currency}};
  // Optional fields that are not set are left out of the record altogether.
  if (revenue.adRevenueNetwork) args["adRevenueNetwork"] = *revenue.adRevenueNetwork;
  if (revenue.adRevenueUnit) args["adRevenueUnit"] = *revenue.adRevenueUnit;
  Record("TrackAdRevenue", std::move(args));
}

void AdjustService::TrackThirdPartySharing(const ThirdPartySharing& sharing) {
  auto options = nlohmann::ordered_json::object();
  // Options are grouped by partner; a repeated partner and key keeps the last value.
  for (const auto& option : sharing.granularOptions)
    options[option.partner][option.key] = option.value;
  // The switch is entered as null first, so an unset one still shows in the record and the key
  // order stays the same.
  nlohmann::ordered_json args{{"isEnabled", nullptr}, {"granularOptions", std::move(options)}};
  if (sharing.isEnabled) args["isEnabled"] = *sharing.isEnabled;
  Record("TrackThirdPartySharing", std::move(args));
}

bool AdjustService::Started() const {
  std::lock_guard lock(mutex_);
  return config_.has_value();
}

LogLevel AdjustService::CurrentLogLevel() const {
  std::lock_guard lock(mutex_);
  if (!config_) return LogLevel::Info;
  if (config_->logLevel == LogLevel::Suppress && !config_->allowSuppressLogLevel)
    return LogLevel::Assert;
  return config_->logLevel;
}

AdjustService& Service() {
  static AdjustService service;
  return service;
}

} // namespace sdk::adjust

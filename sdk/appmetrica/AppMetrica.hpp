#pragma once
#include "sdk/SimulatedService.hpp"

#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sdk::appmetrica {

struct Config {
  std::string apiKey;
  bool logs = false;
};

enum class AdType { Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other };
const char* ToString(AdType type);

// An ad revenue report; the fields left empty are not sent.
struct AdRevenue {
  double adRevenue = 0;
  std::string currency;
  std::optional<AdType> adType;
  std::optional<std::string> adNetwork;
  std::optional<std::string> adUnitId;
  std::optional<std::string> adPlacementName;
};

// The simulated AppMetrica: activation, custom events, error reports and ad revenue. Every call
// is recorded and appended to analytics.jsonl in the data folder. Any thread.
class AppMetricaService : public SimulatedService {
public:
  AppMetricaService();
  ~AppMetricaService() override;
  void Reset() override;

  void Activate(const Config& config);
  void ReportEvent(const std::string& name, const std::string& json);
  void ReportEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
  void ReportError(const std::exception& exception, const std::string& condition);
  void ReportAdRevenue(const AdRevenue& revenue);

  bool Activated() const;
  bool LogsEnabled() const;

private:
  mutable std::mutex mutex_;
  std::optional<Config> config_;
};

AppMetricaService& Service();

} // namespace sdk::appmetrica

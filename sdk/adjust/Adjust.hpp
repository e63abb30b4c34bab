#pragma once
#include "sdk/SimulatedService.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::adjust {

enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
enum class Environment { Sandbox, Production };
const char* ToString(LogLevel level);

struct Config {
  std::string appToken;
  Environment environment = Environment::Sandbox;
  // Suppress is honoured only when the configuration allows it.
  bool allowSuppressLogLevel = false;
  LogLevel logLevel = LogLevel::Info;
};

struct AdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::optional<std::string> adRevenueNetwork;
  std::optional<std::string> adRevenueUnit;
};

// A data-sharing record: an optional overall switch and per-partner options, kept in order.
struct ThirdPartySharing {
  struct GranularOption {
    std::string partner;
    std::string key;
    std::string value;
  };

  std::optional<bool> isEnabled;
  std::vector<GranularOption> granularOptions;

  void AddGranularOption(std::string partner, std::string key, std::string value);
};

// The simulated Adjust: start, ad revenue and data sharing. Every call is recorded and appended
// to analytics.jsonl in the data folder. Any thread.
class AdjustService : public SimulatedService {
public:
  AdjustService();
  ~AdjustService() override;
  void Reset() override;

  void InitSdk(const Config& config);
  void TrackAdRevenue(const AdRevenue& revenue);
  void TrackThirdPartySharing(const ThirdPartySharing& sharing);

  bool Started() const;
  // The level the started service logs at; Suppress without the allowance logs at Assert.
  LogLevel CurrentLogLevel() const;

private:
  mutable std::mutex mutex_;
  std::optional<Config> config_;
};

AdjustService& Service();

} // namespace sdk::adjust

#pragma once
#include "sdk/SimulatedService.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace sdk::firebase {

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissingDependency,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };
const char* ToString(ConsentType type);
const char* ToString(ConsentStatus status);

// One event parameter: a name with a text or a double value.
struct Parameter {
  Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  Parameter(std::string name, const char* value)
      : name(std::move(name)), value(std::string(value)) {}
  Parameter(std::string name, double value) : name(std::move(name)), value(value) {}

  std::string name;
  std::variant<std::string, double> value;
};

// The simulated Firebase app and analytics. The dependency check is answered on the service
// thread as scripted under "CheckAndFixDependenciesAsync": success gives Available, or the
// status named by the outcome's value; an error gives UnavailableOther. Every call is recorded
// and appended to analytics.jsonl in the data folder. Any thread.
class FirebaseService : public SimulatedService {
public:
  FirebaseService();
  ~FirebaseService() override;
  void Reset() override;

  void SetLogLevel(LogLevel level);
  // Returns at once; `continuation` runs on the service thread when the check ends.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  void SetAnalyticsCollectionEnabled(bool enabled);
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);

  LogLevel CurrentLogLevel() const;
  bool CollectionEnabled() const;
  std::map<ConsentType, ConsentStatus> Consent() const;

private:
  mutable std::mutex mutex_;
  LogLevel logLevel_ = LogLevel::Info;
  bool collectionEnabled_ = false;
  std::map<ConsentType, ConsentStatus> consent_;
};

FirebaseService& Service();

} // namespace sdk::firebase

/*
 * Records calls to a simulated app and analytics SDK and keeps the log level, collection flag and
 * consent choices for later queries. Setters record first and then update their field under the
 * mutex, which the getters also take. The dependency check is the one asynchronous path: its
 * scripted outcome passes through StatusOf before reaching the continuation.
 */
#include "sdk/firebase/Firebase.hpp"

#include <array>

namespace sdk::firebase {
namespace {

constexpr std::array LogLevelNames{"Verbose", "Debug", "Info", "Warning", "Error", "Assert"};

// Serves both directions: ToString indexes it by status and StatusOf searches it by name. The
// order must therefore match DependencyStatus exactly.
constexpr std::array DependencyStatusNames{"Available",
                                           "UnavailableDisabled",
                                           "UnavailableInvalid",
                                           "UnavailableMissingDependency",
                                           "UnavailablePermission",
                                           "UnavailableUpdateRequired",
                                           "UnavailableUpdating",
                                           "UnavailableOther"};

DependencyStatus StatusOf(const Outcome& outcome) {
  if (!outcome.IsSuccess()) return DependencyStatus::UnavailableOther;
  if (outcome.value.empty()) return DependencyStatus::Available;
  // The matching index is the enum value: "UnavailableUpdating" is found at 6 and becomes that
  // status. The comparison is exact and case-sensitive, and a name not in the table falls through
  // to UnavailableOther.
  for (size_t i = 0; i < DependencyStatusNames.size(); ++i)
    if (outcome.value == DependencyStatusNames[i]) return static_cast<DependencyStatus>(i);
  return DependencyStatus::UnavailableOther;
}

} // namespace

const char* ToString(DependencyStatus status) {
  return DependencyStatusNames.at(static_cast<size_t>(status));
}

const char* ToString(ConsentType type) {
  static constexpr std::array names{"AdStorage", "AnalyticsStorage", "AdUserData",
                                    "AdPersonalization"};
  return names.at(static_cast<size_t>(type));
}

const char* ToString(ConsentStatus status) {
  return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

FirebaseService::FirebaseService() : SimulatedService("firebase", "analytics.jsonl") {}

// Stopped here because the base destructor would run after this class's own members are gone.
FirebaseService::~FirebaseService() { Thread().Stop(); }

void FirebaseService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  logLevel_ = LogLevel::Info;
  collectionEnabled_ = false;
  // After this a consent type is absent from the map, which differs from being Denied.
  consent_.clear();
}

void FirebaseService::SetLogLevel(LogLevel level) {
  // The name lookup comes first, so an out-of-range level throws std::out_of_range before anything
  // is recorded or stored.
  Record("SetLogLevel", {{"level", LogLevelNames.at(static_cast<size_t>(level))}});
  std::lock_guard lock(mutex_);
  logLevel_ = level;
}

void FirebaseService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  Record("CheckAndFixDependenciesAsync");
  Answer("CheckAndFixDependenciesAsync",
         [continuation = std::move(continuation)](const Outcome& outcome) {
           // An empty continuation is allowed; the check is then recorded and answered with nobody
           // told.
           if (continuation) continuation(StatusOf(outcome));
         });
}

void FirebaseService::SetAnalyticsCollectionEnabled(bool enabled) {
  Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
  std::lock_guard lock(mutex_);
  collectionEnabled_ = enabled;
}

void FirebaseService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // Starting from object() makes an empty parameter list appear as {} instead of null.
  auto values = nlohmann::ordered_json::object();
  // The visit keeps each value's own type, so a double stays a JSON number and text a string. When
  // two parameters share a name, the later value replaces the earlier one.
  for (const auto& parameter : parameters)
    std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
  Record("LogEvent", {{"name", name}, {"parameters", std::move(values)}});
}

void FirebaseService::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
  auto values = nlohmann::ordered_json::object();
  for (const auto& [type, status] : consent)
    values[ToString(type)] = ToString(status);
  Record("SetConsent", {{"consent", std::move(values)}});
  std::lock_guard lock(mutex_);
  // Merges instead of replacing: setting only AdStorage leaves a previously stored AdUserData
  // choice unchanged.
  for (const auto& [type, status] : consent)
    consent_[type] = status;
}

LogLevel FirebaseService::CurrentLogLevel() const {
  std::lock_guard lock(mutex_);
  return logLevel_;
}

bool FirebaseService::CollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collectionEnabled_;
}

std::map<ConsentType, ConsentStatus> FirebaseService::Consent() const {
  std::lock_guard lock(mutex_);
  // Returned as a copy, so the caller can read it after the lock is released.
  return consent_;
}

FirebaseService& Service() {
  static FirebaseService service;
  return service;
}

} // namespace sdk::firebase

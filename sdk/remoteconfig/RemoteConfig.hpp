#pragma once
#include "sdk/ServiceEvent.hpp"
#include "sdk/SimulatedService.hpp"

#include <map>
#include <mutex>
#include <string>

namespace sdk::remoteconfig {

enum class ConfigRequestStatus { None, Failed, Success, Pending };

struct ConfigResponse {
  ConfigRequestStatus requestStatus = ConfigRequestStatus::None;
};

using FetchCompletedHandler = ServiceEvent<ConfigResponse>::Handler;
using Subscription = EventSubscription;

// The simulated remote-configuration service. A fetch is answered on the service thread as
// scripted under "FetchConfigs"; a successful one makes the server's values the app
// configuration. The fetch-completed notice then reaches the handlers on the main thread,
// through MainThreadQueue. The server's values come from remoteconfig.json in the data folder
// (an object of keys; a string member holds the raw text) and from SetValue, which wins.
class RemoteConfigService : public SimulatedService {
public:
  RemoteConfigService();
  ~RemoteConfigService() override;
  void Reset() override;

  Subscription SubscribeFetchCompleted(FetchCompletedHandler handler);
  void UnsubscribeFetchCompleted(Subscription subscription);
  // Returns at once.
  void FetchConfigs(const nlohmann::ordered_json& userAttributes,
                    const nlohmann::ordered_json& appAttributes);
  // The JSON text of `key` in the app configuration, or `defaultValue` when it has no such key.
  std::string GetJson(const std::string& key, const std::string& defaultValue) const;

  // Test control: the text the server holds for `key`.
  void SetValue(const std::string& key, std::string jsonText);

private:
  std::map<std::string, std::string> ServerValues() const;
  void Complete(const Outcome& outcome);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> setValues_;
  std::map<std::string, std::string> appConfig_;
  ServiceEvent<ConfigResponse> fetchCompleted_;
};

RemoteConfigService& Service();

} // namespace sdk::remoteconfig

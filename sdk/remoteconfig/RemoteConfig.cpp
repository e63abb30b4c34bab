#include "sdk/remoteconfig/RemoteConfig.hpp"

#include "engine/core/Log.hpp"
#include "sdk/DataFolder.hpp"
#include "sdk/MainThreadQueue.hpp"

namespace sdk::remoteconfig {
namespace {

constexpr const char* ServerFile = "remoteconfig.json";

std::map<std::string, std::string> ReadServerFile() {
  std::map<std::string, std::string> values;
  const auto text = ReadDataFile(ServerFile);
  if (!text) return values;
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    engine::Log::Warning(std::string(ServerFile) + " is not a JSON object; the server is empty");
    return values;
  }
  for (const auto& [key, value] : json.items())
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return values;
}

} // namespace

RemoteConfigService::RemoteConfigService() : SimulatedService("remoteconfig") {}

RemoteConfigService::~RemoteConfigService() { Thread().Stop(); }

void RemoteConfigService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  setValues_.clear();
  appConfig_.clear();
  handlers_.clear();
}

Subscription RemoteConfigService::SubscribeFetchCompleted(FetchCompletedHandler handler) {
  Record("SubscribeFetchCompleted");
  std::lock_guard lock(mutex_);
  const Subscription subscription = nextSubscription_++;
  handlers_.emplace(subscription, std::move(handler));
  return subscription;
}

void RemoteConfigService::UnsubscribeFetchCompleted(Subscription subscription) {
  Record("UnsubscribeFetchCompleted");
  std::lock_guard lock(mutex_);
  handlers_.erase(subscription);
}

void RemoteConfigService::FetchConfigs(const nlohmann::ordered_json& userAttributes,
                                       const nlohmann::ordered_json& appAttributes) {
  Record("FetchConfigs", {{"userAttributes", userAttributes}, {"appAttributes", appAttributes}});
  Answer("FetchConfigs", [this](const Outcome& outcome) { Complete(outcome); });
}

std::string RemoteConfigService::GetJson(const std::string& key,
                                         const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto found = appConfig_.find(key);
  return found != appConfig_.end() ? found->second : defaultValue;
}

void RemoteConfigService::SetValue(const std::string& key, std::string jsonText) {
  std::lock_guard lock(mutex_);
  setValues_[key] = std::move(jsonText);
}

std::map<std::string, std::string> RemoteConfigService::ServerValues() const {
  auto values = ReadServerFile();
  std::lock_guard lock(mutex_);
  for (const auto& [key, text] : setValues_)
    values[key] = text;
  return values;
}

void RemoteConfigService::Complete(const Outcome& outcome) {
  if (outcome.IsSuccess()) {
    auto values = ServerValues();
    std::lock_guard lock(mutex_);
    appConfig_ = std::move(values);
  }
  const auto status =
      outcome.IsSuccess() ? ConfigRequestStatus::Success : ConfigRequestStatus::Failed;
  MainThreadQueue::Post([this, status] { Notify({status}); });
}

void RemoteConfigService::Notify(ConfigResponse response) {
  std::map<Subscription, FetchCompletedHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    handlers = handlers_;
  }
  for (const auto& [subscription, handler] : handlers) {
    // A handler may unsubscribe another one; that one hears nothing more.
    bool subscribed;
    {
      std::lock_guard lock(mutex_);
      subscribed = handlers_.contains(subscription);
    }
    if (subscribed && handler) handler(response);
  }
}

RemoteConfigService& Service() {
  static RemoteConfigService service;
  return service;
}

} // namespace sdk::remoteconfig

/*
 * Serves configuration values from a local snapshot that changes only when a fetch succeeds or
 * Reset clears it. A successful fetch merges the data file with the values set in code, swaps the
 * result in under the mutex, and then posts the completion notice to the main thread. A failed
 * fetch posts its notice too but keeps the previous snapshot.
 */
#include "sdk/remoteconfig/RemoteConfig.hpp"

#include "engine/core/JsonText.hpp"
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
  // Text that can't be parsed becomes null, so it takes the same warning path as valid JSON that
  // isn't an object.
  const auto json = engine::ParseJson(*text).value_or(nullptr);
  if (!json.is_object()) {
    engine::Log::Warning(std::string(ServerFile) + " is not a JSON object; the server is empty");
    return values;
  }
  // A string member is stored without its JSON quotes, and other kinds are serialized: "abc" is
  // kept as abc, and the number 5 becomes the text 5.
  for (const auto& [key, value] : json.items())
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return values;
}

} // namespace

RemoteConfigService::RemoteConfigService() : SimulatedService("remoteconfig") {}

RemoteConfigService::~RemoteConfigService() { Thread().Stop(); }

void RemoteConfigService::Reset() {
  SimulatedService::Reset();
  fetchCompleted_.Clear();
  std::lock_guard lock(mutex_);
  setValues_.clear();
  appConfig_.clear();
}

Subscription RemoteConfigService::SubscribeFetchCompleted(FetchCompletedHandler handler) {
  Record("SubscribeFetchCompleted");
  return fetchCompleted_.Subscribe(std::move(handler));
}

void RemoteConfigService::UnsubscribeFetchCompleted(Subscription subscription) {
  Record("UnsubscribeFetchCompleted");
  fetchCompleted_.Unsubscribe(subscription);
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
  // Not visible to GetJson until the next successful fetch.
  setValues_[key] = std::move(jsonText);
}

std::map<std::string, std::string> RemoteConfigService::ServerValues() const {
  // The file is read again on each call and before locking, so edits show up at the next fetch and
  // file access doesn't block GetJson.
  auto values = ReadServerFile();
  std::lock_guard lock(mutex_);
  for (const auto& [key, text] : setValues_)
    values[key] = text;
  return values;
}

void RemoteConfigService::Complete(const Outcome& outcome) {
  if (outcome.IsSuccess()) {
    // Must come before the lock, since ServerValues takes the same non-recursive mutex.
    auto values = ServerValues();
    std::lock_guard lock(mutex_);
    // Replaces the whole snapshot, so a key the server no longer holds falls back to the caller's
    // default.
    appConfig_ = std::move(values);
  }
  const auto status =
      outcome.IsSuccess() ? ConfigRequestStatus::Success : ConfigRequestStatus::Failed;
  // Posted after the swap, so a handler that calls GetJson sees the fetched values.
  MainThreadQueue::Post([this, status] { fetchCompleted_.Raise({status}); });
}

RemoteConfigService& Service() {
  static RemoteConfigService service;
  return service;
}

} // namespace sdk::remoteconfig

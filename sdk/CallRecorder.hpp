#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sdk {

// One call a simulated SDK received. Sequence numbers are shared by all services, so calls to
// different services can be put in order.
struct Call {
  std::uint64_t sequence = 0;
  std::string service;
  std::string name;
  nlohmann::ordered_json args;
  std::thread::id thread;

  // The call as one JSON object: sequence, service, call name, arguments (no thread).
  nlohmann::ordered_json ToJson() const;
};

// Every call of one service, in the order they arrived, with the caller's thread. Thread-safe.
class CallRecorder {
public:
  explicit CallRecorder(std::string service) : service_(std::move(service)) {}

  Call Record(std::string name, nlohmann::ordered_json args);

  size_t Count(std::string_view name) const;
  std::optional<Call> Last(std::string_view name) const;
  std::vector<Call> All() const;
  std::vector<Call> All(std::string_view name) const;
  void Clear();

private:
  std::string service_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

} // namespace sdk

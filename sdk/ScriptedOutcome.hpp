#pragma once
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace sdk {

// How a simulated SDK answers one call: success (with an optional value), an error with a code
// and message, or no answer ever; any answer can come after a delay of real time.
struct Outcome {
  enum class Kind { Success, Error, Never };

  Kind kind = Kind::Success;
  std::string value;
  int code = 0;
  std::string message;
  std::chrono::steady_clock::duration delay{};

  static Outcome Success(std::string value = {});
  static Outcome Error(int code, std::string message);
  static Outcome Never();
  static Outcome Delay(double seconds, Outcome then);

  bool IsSuccess() const { return kind == Kind::Success; }
  bool IsError() const { return kind == Kind::Error; }
  bool IsNever() const { return kind == Kind::Never; }
};

// The answers a test has lined up, per call name: queued outcomes are used once each, in order;
// then the call's default; a call without either succeeds at once. Thread-safe.
class OutcomeScript {
public:
  void Queue(const std::string& call, Outcome outcome);
  void SetDefault(const std::string& call, Outcome outcome);
  Outcome Next(const std::string& call);
  void Clear();

private:
  std::mutex mutex_;
  std::map<std::string, std::deque<Outcome>> queued_;
  std::map<std::string, Outcome> defaults_;
};

} // namespace sdk

/*
 * Builds scripted answers and hands them out by call name. The factories fill in an Outcome; the
 * script stores outcomes under one mutex, and each Next uses up a queued one before it falls back
 * to the default.
 */
#include "sdk/ScriptedOutcome.hpp"

namespace sdk {

Outcome Outcome::Success(std::string value) {
  Outcome outcome;
  outcome.value = std::move(value);
  return outcome;
}

Outcome Outcome::Error(int code, std::string message) {
  Outcome outcome;
  outcome.kind = Kind::Error;
  outcome.code = code;
  outcome.message = std::move(message);
  return outcome;
}

Outcome Outcome::Never() {
  Outcome outcome;
  outcome.kind = Kind::Never;
  return outcome;
}

// Adds to the delay already there, so Delay(1, Delay(0.5, Success())) answers after 1.5 seconds.
Outcome Outcome::Delay(double seconds, Outcome then) {
  then.delay += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
  return then;
}

void OutcomeScript::Queue(const std::string& call, Outcome outcome) {
  std::lock_guard lock(mutex_);
  queued_[call].push_back(std::move(outcome));
}

void OutcomeScript::SetDefault(const std::string& call, Outcome outcome) {
  std::lock_guard lock(mutex_);
  defaults_[call] = std::move(outcome);
}

Outcome OutcomeScript::Next(const std::string& call) {
  std::lock_guard lock(mutex_);
  // A used-up queue stays in the map as an empty deque, hence the second test.
  if (auto queued = queued_.find(call); queued != queued_.end() && !queued->second.empty()) {
    Outcome outcome = std::move(queued->second.front());
    queued->second.pop_front();
    return outcome;
  }
  // Returned as a copy, so the default serves again next time.
  if (auto fallback = defaults_.find(call); fallback != defaults_.end()) return fallback->second;
  return Outcome::Success();
}

void OutcomeScript::Clear() {
  std::lock_guard lock(mutex_);
  queued_.clear();
  defaults_.clear();
}

} // namespace sdk

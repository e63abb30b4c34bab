#pragma once
#include "sdk/CallRecorder.hpp"
#include "sdk/ScriptedOutcome.hpp"
#include "sdk/ServiceThread.hpp"

#include <functional>
#include <string>

namespace sdk {

// What every simulated SDK has: a recorder of its calls, a script of its answers and the
// service thread that delivers them. A service with a journal file also appends each call to
// that file of the data folder as one JSON line.
class SimulatedService {
public:
  explicit SimulatedService(std::string name, std::string journalFile = {});
  virtual ~SimulatedService() = default;
  SimulatedService(const SimulatedService&) = delete;
  SimulatedService& operator=(const SimulatedService&) = delete;

  const std::string& Name() const { return name_; }
  CallRecorder& Calls() { return calls_; }
  OutcomeScript& Script() { return script_; }
  ServiceThread& Thread() { return thread_; }

  // Back to the start state: no calls, no script, nothing queued, threaded delivery.
  // Services extend it with their own state.
  virtual void Reset();

protected:
  Call Record(std::string call, nlohmann::ordered_json args = nlohmann::ordered_json::object());
  // Hands the call's next scripted outcome to `answer` on the service thread once its delay has
  // passed; an outcome of Never answers nothing.
  void Answer(const std::string& call, std::function<void(const Outcome&)> answer);

private:
  std::string name_;
  std::string journalFile_;
  CallRecorder calls_;
  OutcomeScript script_;
  ServiceThread thread_;
};

} // namespace sdk

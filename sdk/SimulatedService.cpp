#include "sdk/SimulatedService.hpp"

#include "engine/core/Log.hpp"
#include "sdk/DataFolder.hpp"
#include "sdk/MainThreadQueue.hpp"

namespace sdk {

SimulatedService::SimulatedService(std::string name, std::string journalFile)
    : name_(name), journalFile_(std::move(journalFile)), calls_(name), thread_(name) {
  // Services live in function-local statics; touching the statics their callbacks use makes
  // those outlive the services, whose threads then stop before them at exit.
  engine::Log::IsEnabled();
  DataFolder();
  MainThreadQueue::Pending();
}

void SimulatedService::Reset() {
  thread_.Clear();
  thread_.SetDelivery(Delivery::Threaded);
  script_.Clear();
  calls_.Clear();
}

Call SimulatedService::Record(std::string call, nlohmann::ordered_json args) {
  Call recorded = calls_.Record(std::move(call), std::move(args));
  if (!journalFile_.empty())
    AppendToDataFile(
        journalFile_,
        recorded.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  return recorded;
}

void SimulatedService::Answer(const std::string& call, std::function<void(const Outcome&)> answer) {
  Outcome outcome = script_.Next(call);
  if (outcome.IsNever()) return;
  const auto delay = outcome.delay;
  thread_.Post([answer = std::move(answer), outcome = std::move(outcome)] { answer(outcome); },
               delay);
}

} // namespace sdk

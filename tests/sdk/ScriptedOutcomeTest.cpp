/*
 * Checks scripted outcomes at two levels: the script alone, which hands out one outcome per call,
 * and a small service that answers through it on its worker thread. The probe service records the
 * call, receives the outcome in a callback and stores it with thread and time under a mutex. The
 * test waits for the worker to go idle before it reads that result.
 */
#include "sdk/ScriptedOutcome.hpp"
#include "sdk/SimulatedService.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using sdk::Outcome;

// Four "Load" calls give error, "unit-1", never, never: the queue is emptied first, then the
// default repeats without being used up.
TEST(OutcomeScript, QueuedOutcomesComeOnceInOrderThenTheDefault) {
  sdk::OutcomeScript script;
  script.Queue("Load", Outcome::Error(2, "no fill"));
  script.Queue("Load", Outcome::Success("unit-1"));
  script.SetDefault("Load", Outcome::Never());

  EXPECT_TRUE(script.Next("Load").IsError());
  EXPECT_EQ(script.Next("Load").value, "unit-1");
  EXPECT_TRUE(script.Next("Load").IsNever());
  EXPECT_TRUE(script.Next("Load").IsNever());
  EXPECT_TRUE(script.Next("Show").IsSuccess()) << "an unscripted call succeeds";
}

// A service with one asynchronous call, answered as scripted.
class ProbeService : public sdk::SimulatedService {
public:
  ProbeService() : SimulatedService("probe") {}
  // The worker is stopped here because its callback uses mutex_ and answered_, which are destroyed
  // before the base class destructor runs.
  ~ProbeService() override { Thread().Stop(); }

  struct Answered {
    Outcome outcome;
    std::thread::id thread;
    std::chrono::steady_clock::time_point at;
  };

  void Ask() {
    Record("Ask");
    // The callback runs on the worker, so thread id and time are taken there, at the moment of the
    // answer.
    Answer("Ask", [this](const Outcome& outcome) {
      std::lock_guard lock(mutex_);
      answered_ = Answered{outcome, std::this_thread::get_id(), std::chrono::steady_clock::now()};
    });
  }
  // Returns a copy made under the lock; it is empty as long as no answer has come.
  std::optional<Answered> Result() {
    std::lock_guard lock(mutex_);
    return answered_;
  }

private:
  std::mutex mutex_;
  std::optional<Answered> answered_;
};

TEST(ServiceThreadOutcomes, EachScriptedOutcomeReachesTheCallerAsScripted) {
  struct Case {
    const char* label;
    Outcome scripted;
    bool answers;
    Outcome::Kind kind;
    std::string value;
    int code;
    std::string message;
    std::chrono::milliseconds notBefore;
  };
  // Delays are given in seconds, so 0.03 must show up as at least 30ms. A delayed outcome arrives
  // as the one it wraps, hence kind Success or Error in the last two rows.
  const Case cases[] = {
      {"success", Outcome::Success("id-7"), true, Outcome::Kind::Success, "id-7", 0, "", 0ms},
      {"error", Outcome::Error(3, "no fill"), true, Outcome::Kind::Error, "", 3, "no fill", 0ms},
      {"never", Outcome::Never(), false, Outcome::Kind::Never, "", 0, "", 0ms},
      {"delay", Outcome::Delay(0.03, Outcome::Success("late")), true, Outcome::Kind::Success,
       "late", 0, "", 30ms},
      {"delayed error", Outcome::Delay(0.03, Outcome::Error(5, "timeout")), true,
       Outcome::Kind::Error, "", 5, "timeout", 30ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ProbeService service;
    service.Script().Queue("Ask", c.scripted);
    // Taken before the call, so the measured time cannot come out shorter than the delay.
    const auto asked = std::chrono::steady_clock::now();
    service.Ask();

    // Idle includes delayed answers: the wait lasts until the 30 ms rows have been answered.
    ASSERT_TRUE(service.Thread().WaitIdle());
    EXPECT_EQ(service.Calls().Count("Ask"), 1u);
    const auto result = service.Result();
    ASSERT_EQ(result.has_value(), c.answers);
    // The "never" row ends here, as it has no result to compare.
    if (!result) continue;
    EXPECT_EQ(result->outcome.kind, c.kind);
    EXPECT_EQ(result->outcome.value, c.value);
    EXPECT_EQ(result->outcome.code, c.code);
    EXPECT_EQ(result->outcome.message, c.message);
    EXPECT_EQ(result->thread, service.Thread().WorkerId());
    EXPECT_GE(result->at - asked, c.notBefore);
  }
}

} // namespace

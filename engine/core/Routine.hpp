#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class AsyncOperation;
struct RoutineTask;

enum class WaitKind {
  NextFrame,
  GameSeconds,
  UnscaledSeconds,
  RealSeconds,
  Until,
  While,
  EndOfFrame,
  FixedStep,
  Operation
};

struct WaitState {
  WaitKind kind = WaitKind::NextFrame;
  double duration = 0;
  double start = 0;   // stamped when the routine suspends, on the wait's own clock
  int frame = 0;      // frame in which the routine suspended
  uint64_t epoch = 0; // scheduler phase counter when it suspended
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
};

// A coroutine the engine resumes in its frame phases. Any function may return one; a behaviour
// runs it with StartRoutine. Awaiting another Routine runs it nested, on the same owner.
class [[nodiscard]] Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Awaiting a routine: the child starts at once; the parent resumes in the same step in which
  // the child ends, so a child that never suspends costs no frame.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

  Handle Release() { return std::exchange(handle_, {}); }

private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Suspends a routine until its wait condition is met in the matching phase of the frame loop.
struct WaitAwaiter {
  WaitState wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Seconds(double seconds);         // game time
WaitAwaiter UnscaledSeconds(double seconds); // frame durations, whatever the time scale
WaitAwaiter RealSeconds(double seconds);     // the engine's real clock
WaitAwaiter Until(std::function<bool()> predicate);
WaitAwaiter While(std::function<bool()> predicate);
WaitAwaiter EndOfFrame();
WaitAwaiter FixedStep();
WaitAwaiter Wait(std::shared_ptr<AsyncOperation> operation);

// A started routine as its starter sees it; empty once it ended or was stopped.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineTask> task_;
};

struct RoutineTask {
  Behaviour* owner = nullptr;
  std::string ownerLabel;
  Routine::Handle top;
  Routine::Handle leaf;
  WaitState wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

struct TimeState;
class Clock;

// Runs the routines and Invoke calls of one engine.
class RoutineScheduler {
public:
  enum class Phase { Frame, FixedStep, EndOfFrame };

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour& owner);
  void RunPhase(Phase phase);

  void Invoke(Behaviour& owner, std::function<void()> fn, double seconds);
  void CancelInvoke(const Behaviour& owner);
  bool IsInvoking(const Behaviour& owner) const;
  void RunDueInvokes();

  void Suspend(Routine::Handle leaf, WaitState wait);
  size_t RunningCount() const;
  void Clear();
  ~RoutineScheduler();

private:
  bool IsDue(const RoutineTask& task, Phase phase) const;
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  void StopTask(RoutineTask& task);

  struct InvokeEntry {
    Behaviour* owner;
    double due;
    int frame;
    std::function<void()> fn;
    bool cancelled = false;
  };

  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  std::vector<InvokeEntry> invokes_;
  std::vector<const Behaviour*> cancelledWhileRunning_;
  bool runningInvokes_ = false;
  uint64_t epoch_ = 0;
};

} // namespace engine

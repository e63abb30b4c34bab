/*
 * Drives coroutines and delayed calls through the frame loop. A wait awaiter hands its condition
 * to Suspend, which stamps it with the clock, frame and phase counter and stores it in the task
 * with the innermost suspended coroutine. RunPhase later checks it through IsDue and resumes that
 * coroutine; as nested routines end, control climbs back to their parents. The task owns just the
 * outermost coroutine frame, while nested ones belong to their Routine objects.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

WaitAwaiter MakeWait(WaitKind kind, double duration = 0) {
  WaitAwaiter awaiter;
  awaiter.wait.kind = kind;
  awaiter.wait.duration = duration;
  return awaiter;
}

} // namespace

// A nested routine passes control straight to its waiting parent. The outermost one marks the task
// and yields a no-op handle, so control returns to Resume; the frame stays suspended here, which
// lets Finish read its exception before destroying it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  if (promise.continuation) return promise.continuation;
  if (promise.task) promise.task->finished = true;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The child inherits the task pointer so that a wait, however deeply nested, finds the task to
// park. Returning the handle switches to the child without growing the stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  return handle_;
}

// Carries a child's exception into the parent at its co_await; one that leaves the outermost
// routine is logged by Finish instead.
void Routine::await_resume() {
  if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

void WaitAwaiter::await_suspend(Routine::Handle routine) {
  Engine::Current().routines().Suspend(routine, std::move(wait));
}

WaitAwaiter NextFrame() { return MakeWait(WaitKind::NextFrame); }
WaitAwaiter Seconds(double seconds) { return MakeWait(WaitKind::GameSeconds, seconds); }
WaitAwaiter UnscaledSeconds(double seconds) { return MakeWait(WaitKind::UnscaledSeconds, seconds); }
WaitAwaiter RealSeconds(double seconds) { return MakeWait(WaitKind::RealSeconds, seconds); }
WaitAwaiter Until(std::function<bool()> predicate) {
  auto awaiter = MakeWait(WaitKind::Until);
  awaiter.wait.predicate = std::move(predicate);
  return awaiter;
}
WaitAwaiter While(std::function<bool()> predicate) {
  auto awaiter = MakeWait(WaitKind::While);
  awaiter.wait.predicate = std::move(predicate);
  return awaiter;
}
WaitAwaiter EndOfFrame() { return MakeWait(WaitKind::EndOfFrame); }
WaitAwaiter FixedStep() { return MakeWait(WaitKind::FixedStep); }
WaitAwaiter Wait(std::shared_ptr<AsyncOperation> operation) {
  auto awaiter = MakeWait(WaitKind::Operation);
  awaiter.wait.operation = std::move(operation);
  return awaiter;
}

bool RoutineHandle::IsRunning() const {
  auto task = task_.lock();
  return task && !task->finished && !task->stopped;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // The list is emptied first, so code run by destructors in the frames meets no half-cleared
  // tasks.
  auto tasks = std::move(tasks_);
  for (auto& task : tasks) {
    task->stopped = true;
    if (task->top) task->top.destroy();
    task->top = {};
  }
  invokes_.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto task = std::make_shared<RoutineTask>();
  task->owner = &owner;
  task->ownerLabel = fmt::format("{} on '{}'", owner.TypeName(), owner.name());
  task->top = handle;
  task->leaf = handle;
  handle.promise().task = task.get();
  tasks_.push_back(task);
  // The first stretch runs inside Start, so a routine that never suspends has already ended when
  // its handle is returned.
  Resume(*task);
  return RoutineHandle(task);
}

void RoutineScheduler::Suspend(Routine::Handle leaf, WaitState wait) {
  RoutineTask* task = leaf.promise().task;
  auto& time = Engine::Current().time();
  switch (wait.kind) {
  case WaitKind::GameSeconds:
    wait.start = time.gameTime;
    break;
  case WaitKind::UnscaledSeconds:
    wait.start = time.unscaledTime;
    break;
  case WaitKind::RealSeconds:
    wait.start = Engine::Current().RealTime();
    break;
  default:
    break;
  }
  wait.frame = time.frameCount;
  wait.epoch = epoch_;
  task->leaf = leaf;
  task->wait = std::move(wait);
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // While this flag is set, StopTask only marks the task, since destroying the frame of an
  // executing coroutine is undefined behaviour. The frame is freed below, once resume returns.
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.top.done() || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (!task.top) return;
  if (task.top.done() && task.top.promise().exception)
    Log::Error(fmt::format("Routine of {} threw: {}", task.ownerLabel,
                           DescribeException(task.top.promise().exception)));
  task.finished = true;
  // Emptying top before destroying the frame keeps a nested call from destroying it twice.
  auto top = std::exchange(task.top, {});
  top.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto task = handle.task_.lock();
  if (task) StopTask(*task);
}

void RoutineScheduler::StopTask(RoutineTask& task) {
  if (task.stopped || task.finished) return;
  task.stopped = true;
  if (!task.running) Finish(task);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  if (tasks_.empty()) return; // the common case when objects are destroyed in bulk
  for (size_t i = 0; i < tasks_.size(); ++i) {
    // The index and the shared copy stay usable if a destructor in a destroyed frame starts
    // another routine and the vector grows.
    auto task = tasks_[i];
    if (task->owner == &owner) StopTask(*task);
  }
}

bool RoutineScheduler::IsDue(const RoutineTask& task, Phase phase) const {
  const WaitState& wait = task.wait;
  // A wait made during phase 7 carries epoch 7 and is refused until the counter reaches 8, so a
  // routine looping on FixedStep advances once per fixed step phase.
  if (wait.epoch >= epoch_) return false;
  if (wait.kind == WaitKind::FixedStep) return phase == Phase::FixedStep;
  if (wait.kind == WaitKind::EndOfFrame) return phase == Phase::EndOfFrame;
  if (phase != Phase::Frame) return false;
  auto& time = Engine::Current().time();
  // A frame-phase wait made in frame 10 is refused until frame 11, even with a duration of zero.
  if (time.frameCount <= wait.frame) return false;
  switch (wait.kind) {
  case WaitKind::NextFrame:
    return true;
  case WaitKind::GameSeconds:
    // Waiting 0.5 from a start of 2.0 ends once gameTime plus the tolerance reaches 2.5; the
    // tolerance absorbs rounding in the clock.
    return time.gameTime - wait.start + kTimeTolerance >= wait.duration;
  case WaitKind::UnscaledSeconds:
    return time.unscaledTime - wait.start + kTimeTolerance >= wait.duration;
  case WaitKind::RealSeconds:
    return Engine::Current().RealTime() - wait.start + kTimeTolerance >= wait.duration;
  case WaitKind::Until:
    return wait.predicate();
  case WaitKind::While:
    return !wait.predicate();
  case WaitKind::Operation:
    // A null operation counts as done, so the wait lasts until the next frame.
    return !wait.operation || wait.operation->isDone();
  default:
    return false;
  }
}

void RoutineScheduler::RunPhase(Phase phase) {
  ++epoch_;
  // Routines started during this phase lie past the saved count, so they wait for a later phase.
  size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    auto task = tasks_[i]; // keeps the task alive while it runs
    if (task->finished || task->stopped) continue;
    bool due = false;
    try {
      due = IsDue(*task, phase);
    } catch (...) {
      Log::Error(fmt::format("Wait condition of a routine of {} threw: {}", task->ownerLabel,
                             DescribeException(std::current_exception())));
      task->stopped = true;
      Finish(*task);
      continue;
    }
    if (due) Resume(*task);
  }
  std::erase_if(tasks_, [](const auto& task) { return task->finished || task->stopped; });
}

size_t RoutineScheduler::RunningCount() const {
  size_t count = 0;
  for (auto& task : tasks_)
    if (!task->finished && !task->stopped) ++count;
  return count;
}

void RoutineScheduler::Invoke(Behaviour& owner, std::function<void()> fn, double seconds) {
  auto& time = Engine::Current().time();
  invokes_.push_back({&owner, time.gameTime + seconds, time.frameCount, std::move(fn)});
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner) {
  if (invokes_.empty() && !runningInvokes_) return;
  for (auto& entry : invokes_)
    if (entry.owner == &owner) entry.cancelled = true;
  // Entries taken into the running batch are no longer in invokes_, so the owner is noted for
  // RunDueInvokes to skip.
  if (runningInvokes_) cancelledWhileRunning_.push_back(&owner);
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner) const {
  for (auto& entry : invokes_)
    if (entry.owner == &owner && !entry.cancelled) return true;
  return false;
}

void RoutineScheduler::RunDueInvokes() {
  auto& time = Engine::Current().time();
  std::vector<InvokeEntry> due;
  for (auto& entry : invokes_) {
    if (entry.cancelled || time.frameCount <= entry.frame ||
        time.gameTime + kTimeTolerance < entry.due)
      continue;
    // Due entries leave the list before the first one runs, so callbacks may queue or cancel
    // calls. The batch runs in queueing order, not by due time.
    due.push_back(entry);
    entry.cancelled = true;
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  runningInvokes_ = true;
  cancelledWhileRunning_.clear();
  for (auto& entry : due) {
    // An earlier call of this batch may have cancelled or destroyed this one's owner.
    if (std::find(cancelledWhileRunning_.begin(), cancelledWhileRunning_.end(), entry.owner) !=
        cancelledWhileRunning_.end())
      continue;
    Engine::Current().Guard(entry.owner, "Invoke", entry.fn);
  }
  runningInvokes_ = false;
}

} // namespace engine

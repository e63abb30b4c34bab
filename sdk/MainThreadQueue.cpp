/*
 * Any thread appends callbacks under a mutex, and the main thread takes the whole batch and runs
 * it with the mutex released.
 */
#include "sdk/MainThreadQueue.hpp"

#include "engine/core/Engine.hpp"

#include <deque>
#include <mutex>

namespace sdk {
namespace {

struct QueueState {
  std::mutex mutex;
  std::deque<std::function<void()>> callbacks;
};

QueueState& State() {
  static QueueState state;
  return state;
}

} // namespace

void MainThreadQueue::Post(std::function<void()> callback) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.callbacks.push_back(std::move(callback));
}

size_t MainThreadQueue::RunPending() {
  auto& state = State();
  std::deque<std::function<void()>> due;
  {
    std::lock_guard lock(state.mutex);
    // Emptying the queue in one swap lets a callback call Post without deadlock and keeps its new
    // entry out of this batch.
    due.swap(state.callbacks);
  }
  for (const auto& callback : due)
    if (callback) engine::Engine::Guard(nullptr, "main-thread service callback", callback);
  // Empty callbacks are skipped above but still counted here.
  return due.size();
}

size_t MainThreadQueue::Pending() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.callbacks.size();
}

// A batch that RunPending has already taken is unaffected and runs to its end.
void MainThreadQueue::Clear() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.callbacks.clear();
}

} // namespace sdk

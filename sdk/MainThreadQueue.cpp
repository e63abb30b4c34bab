/*
 * Collects callbacks from any thread in one locked list and runs them in batches on the thread
 * that calls RunPending. Each run takes the whole list at once and calls it unlocked, so a
 * callback can post again without deadlock.
 */
#include "sdk/MainThreadQueue.hpp"

#include "engine/core/Engine.hpp"

#include <mutex>
#include <vector>

namespace sdk {
namespace {

using Callbacks = std::vector<std::function<void()>>;

struct QueueState {
  std::mutex mutex;
  Callbacks callbacks;
  // The list the last run emptied, kept for the next so that a steady frame allocates nothing.
  Callbacks spare;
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
  Callbacks due;
  {
    std::lock_guard lock(state.mutex);
    if (state.callbacks.empty()) return 0;
    // With 3 callbacks posted and a spare of capacity 8, `due` ends up with the 3 and `callbacks`
    // with the empty buffer of 8.
    due.swap(state.spare);
    due.swap(state.callbacks);
  }
  for (const auto& callback : due)
    if (callback) engine::Engine::Guard(nullptr, "main-thread service callback", callback);
  const size_t ran = due.size();
  // Destroyed before the lock is retaken, because captured state may post from its destructor.
  due.clear();
  std::lock_guard lock(state.mutex);
  if (due.capacity() > state.spare.capacity()) state.spare.swap(due);
  return ran;
}

size_t MainThreadQueue::Pending() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.callbacks.size();
}

void MainThreadQueue::Clear() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.callbacks.clear();
}

} // namespace sdk

#include "sdk/MainThreadQueue.hpp"

#include "engine/core/Log.hpp"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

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

void Invoke(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("main-thread service callback failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("main-thread service callback failed");
  }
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
    due.swap(state.callbacks);
  }
  for (const auto& callback : due)
    Invoke(callback);
  return due.size();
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

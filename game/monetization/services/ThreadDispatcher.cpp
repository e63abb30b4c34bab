#include "game/monetization/services/ThreadDispatcher.hpp"

#include "engine/core/Objects.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"

#include <stdexcept>
#include <string>

namespace {

// After each action the flag tells whether anything is left, also when the report of a failed
// action throws and ends the drain: the remaining actions then run in the next frame.
class QueueEmptyUpdate {
public:
  QueueEmptyUpdate(std::atomic<bool>& flag, const std::deque<ThreadDispatcher::Action>& queue)
      : flag_(flag), queue_(queue) {}
  ~QueueEmptyUpdate() { flag_ = queue_.empty(); }
  QueueEmptyUpdate(const QueueEmptyUpdate&) = delete;
  QueueEmptyUpdate& operator=(const QueueEmptyUpdate&) = delete;

private:
  std::atomic<bool>& flag_;
  const std::deque<ThreadDispatcher::Action>& queue_;
};

} // namespace

void ThreadDispatcher::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  engine::GameObject& object = engine::GameObject::Create("Thread Dispatcher");
  object.AddComponent<ThreadDispatcher>();
  engine::DontDestroyOnLoad(object);
}

void ThreadDispatcher::Enqueue(Action action) {
  std::lock_guard lock(adEventsQueueLock);
  adEventsQueue.push_back(std::move(action));
  adEventsQueueEmpty = false;
}

void ThreadDispatcher::ResetForTests() {
  std::lock_guard lock(adEventsQueueLock);
  adEventsQueue.clear();
  adEventsQueueEmpty = true;
  isInitialized = false;
}

void ThreadDispatcher::LateUpdate() {
  if (adEventsQueueEmpty) return;
  // The lock stays held while the actions run, so posters on other threads wait for the drain:
  // an action must never block on a service thread, or that thread's next post deadlocks us.
  std::lock_guard lock(adEventsQueueLock);
  while (!adEventsQueue.empty()) {
    Action action = std::move(adEventsQueue.front());
    adEventsQueue.pop_front();
    QueueEmptyUpdate update(adEventsQueueEmpty, adEventsQueue);
    RunAction(action);
  }
}

void ThreadDispatcher::OnDisable() { isInitialized = false; }

void ThreadDispatcher::RunAction(const Action& action) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    ReportFailure(e);
  } catch (...) {
    ReportFailure(std::runtime_error("unknown exception"));
  }
}

void ThreadDispatcher::ReportFailure(const std::exception& e) {
  if (AdConstants::UseLogs()) {
    MonetizationLogger::LogException(std::string("Dispatcher : Message = ") + e.what(), e);
    return;
  }
  sdk::appmetrica::Service().ReportError(e, "Dispatcher");
}

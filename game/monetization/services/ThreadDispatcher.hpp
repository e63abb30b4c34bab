#pragma once
#include "engine/core/Behaviour.hpp"

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

// The kit's main-thread queue: service callbacks post their work from any thread, and the one
// hidden dispatcher object runs it late in each frame, after every per-frame update, in posting
// order. All of its state is static; the queue outlives any dispatcher object.
class ThreadDispatcher : public engine::Behaviour {
public:
  using Action = std::function<void()>;

  // Main thread. Makes the dispatcher object once; again only after that one was disabled.
  static void Initialize();
  // Any thread. A null action is accepted and skipped when its turn comes.
  static void Enqueue(Action action);

  // Forgets every queued action and the dispatcher object (tests: a fresh process).
  static void ResetForTests();

protected:
  void LateUpdate() override;
  void OnDisable() override;

private:
  static void RunAction(const Action& action);
  static void ReportFailure(const std::exception& e);

  // Recursive: an action that posts from inside the drain takes the lock again on its thread.
  static inline std::recursive_mutex adEventsQueueLock;
  static inline std::deque<Action> adEventsQueue;
  // Read without the lock, so an idle frame costs one atomic load; written under the lock.
  static inline std::atomic<bool> adEventsQueueEmpty{true};
  static inline bool isInitialized = false; // main thread only
};

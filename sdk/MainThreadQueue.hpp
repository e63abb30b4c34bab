#pragma once
#include <cstddef>
#include <functional>

namespace sdk {

// Callbacks that a simulated SDK hands to the main thread, as services do that answer through
// the engine's main loop. The player runs them once per frame; tests run them when they choose.
class MainThreadQueue {
public:
  // Any thread.
  static void Post(std::function<void()> callback);
  // Main thread: runs the callbacks posted before this call, in posting order; one posted
  // meanwhile waits for the next run. A callback that throws is logged and the rest still run.
  static size_t RunPending();
  static size_t Pending();
  static void Clear();
};

} // namespace sdk

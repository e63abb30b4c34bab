#pragma once

namespace engine {

// The platform's "full garbage collection". Objects here are freed when destroyed, so a
// collection hands the memory the allocator still keeps back to the operating system.
class GC {
public:
  static void Collect();
  // Collections since the process started.
  static int CollectionCount();
};

} // namespace engine

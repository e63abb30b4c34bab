#pragma once
#include <cstddef>

namespace engine {

// Memory for components, by size. Components of one size come from shared slabs in the order
// they are made, so the frame loop walks behaviours that lie side by side instead of scattered
// among their objects' other allocations. Freed blocks are reused for the next component of that
// size; the slabs live for the whole run. AddressSanitizer builds use the global heap, so a use
// of a freed component is still caught.
class ComponentPool {
public:
  static void* Allocate(std::size_t size);
  static void Release(void* memory, std::size_t size) noexcept;
};

} // namespace engine

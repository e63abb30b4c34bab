/*
 * Trims the heap through malloc_trim where glibc provides it and counts each call either way.
 */
#include "engine/platform/GC.hpp"

#include <atomic>
#include <malloc.h>

namespace engine {
namespace {

std::atomic<int> collections{0};

} // namespace

void GC::Collect() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++collections;
}

int GC::CollectionCount() { return collections; }

} // namespace engine

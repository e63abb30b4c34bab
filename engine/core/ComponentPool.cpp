#include "engine/core/ComponentPool.hpp"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16; // the heap's own alignment, so every block keeps it
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kSlabBytes = 32 * 1024;
// Slabs start on a cache line, so a block of a line's size never straddles two.
constexpr std::align_val_t kSlabAlignment{64};

struct SlabDeleter {
  void operator()(char* slab) const { ::operator delete(slab, kSlabAlignment); }
};

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr; // the unused rest of the newest slab
  char* end = nullptr;
};

struct Pools {
  std::mutex mutex;
  std::array<SizeClass, kLargest / kGrain> classes;
  std::vector<std::unique_ptr<char, SlabDeleter>> slabs;
};

// Never destroyed: components of static objects may be freed after every static is gone.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

bool Pooled(std::size_t size) { return kPooled && size > 0 && size <= kLargest; }

} // namespace

void* ComponentPool::Allocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  Pools& pools = ThePools();
  const std::size_t block = (ClassOf(size) + 1) * kGrain;
  std::lock_guard lock(pools.mutex);
  SizeClass& sizes = pools.classes[ClassOf(size)];
  if (FreeBlock* reused = sizes.free) {
    sizes.free = reused->next;
    return reused;
  }
  if (static_cast<std::size_t>(sizes.end - sizes.next) < block) {
    const std::size_t bytes = kSlabBytes / block * block;
    pools.slabs.emplace_back(static_cast<char*>(::operator new(bytes, kSlabAlignment)));
    sizes.next = pools.slabs.back().get();
    sizes.end = sizes.next + bytes;
  }
  void* memory = sizes.next;
  sizes.next += block;
  return memory;
}

void ComponentPool::Release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!Pooled(size)) return ::operator delete(memory);
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  SizeClass& sizes = pools.classes[ClassOf(size)];
  sizes.free = new (memory) FreeBlock{sizes.free};
}

} // namespace engine

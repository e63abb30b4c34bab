#pragma once
#include "engine/core/Component.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {
namespace detail {

// What a cast from a component to one target type gives, per most-derived type met so far: the
// target's offset inside that type, or that the type has none. A dynamic_cast walks the class
// hierarchy comparing type names at each step, and component lookups mostly miss; the answer
// depends on the pair of types alone (a component type holds one Component base, and no
// component type has virtual bases), so it is worked out once per pair, whatever objects come
// and go. Each slot packs a type_info address with the offset in one atomic word, so a lookup
// is one load and a cast from any thread stays sound.
class CastTable {
public:
  static constexpr std::ptrdiff_t kAbsent = INT16_MIN;

  // False when the type has not been seen (or its answer did not fit a slot).
  bool Find(const std::type_info& type, std::ptrdiff_t& offset) const {
    const uint64_t key = KeyOf(type);
    for (size_t i = 0, slot = SlotOf(key); i < kProbes; ++i, slot = (slot + 1) % kSlots) {
      const uint64_t entry = slots_[slot].load(std::memory_order_relaxed);
      if (entry == 0) return false;
      if ((entry & kKeyMask) != key) continue;
      offset = static_cast<int16_t>(entry >> kKeyBits);
      return true;
    }
    return false;
  }

  void Remember(const std::type_info& type, std::ptrdiff_t offset) {
    const uint64_t key = KeyOf(type);
    if ((key & ~kKeyMask) != 0 || offset < kAbsent || offset > INT16_MAX) return;
    const uint64_t entry = key | static_cast<uint64_t>(static_cast<uint16_t>(offset)) << kKeyBits;
    for (size_t i = 0, slot = SlotOf(key); i < kProbes; ++i, slot = (slot + 1) % kSlots) {
      uint64_t seen = 0;
      if (slots_[slot].compare_exchange_strong(seen, entry, std::memory_order_relaxed)) return;
      if ((seen & kKeyMask) == key) return;
    }
  }

private:
  static constexpr int kKeyBits = 48;
  static constexpr uint64_t kKeyMask = (uint64_t{1} << kKeyBits) - 1;
  static constexpr size_t kSlots = 256; // more than the component types of a game
  static constexpr size_t kProbes = 32;

  static uint64_t KeyOf(const std::type_info& type) { return reinterpret_cast<uintptr_t>(&type); }
  static size_t SlotOf(uint64_t key) {
    return static_cast<size_t>((key >> 3) * 0x9E3779B97F4A7C15ull >> 56);
  }

  std::atomic<uint64_t> slots_[kSlots] = {};
};
static_assert(sizeof(uintptr_t) <= sizeof(uint64_t));

// dynamic_cast<T*>(&c), answered from the pair's table once the pair has been seen.
template <class T> T* As(Component& c) {
  static constinit CastTable table;
  const std::type_info& type = typeid(c);
  std::ptrdiff_t offset = 0;
  if (!table.Find(type, offset)) {
    T* cast = dynamic_cast<T*>(&c);
    table.Remember(type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(&c)
                              : CastTable::kAbsent);
    return cast;
  }
  if (offset == CastTable::kAbsent) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
}

} // namespace detail
} // namespace engine

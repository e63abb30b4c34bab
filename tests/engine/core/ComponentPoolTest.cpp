#include "engine/core/ComponentPool.hpp"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using engine::ComponentPool;

namespace {

struct Block {
  unsigned char* memory;
  size_t size;
  unsigned char fill;
};

void ExpectIntact(const Block& block) {
  for (size_t i = 0; i < block.size; ++i)
    ASSERT_EQ(block.memory[i], block.fill)
        << "a block of " << block.size << " bytes was overwritten";
}

} // namespace

// Blocks of every size, mixed, never overlap, keep the heap's alignment, and survive the release
// and reuse of their neighbours.
TEST(ComponentPool, BlocksOfMixedSizesNeverOverlapAndSurviveReuse) {
  const size_t sizes[] = {1, 8, 15, 16, 17, 72, 88, 100, 1000, 4095, 4096, 4097, 20000};
  std::vector<Block> blocks;
  unsigned char fill = 1;
  for (int round = 0; round < 40; ++round)
    for (size_t size : sizes) {
      auto* memory = static_cast<unsigned char*>(ComponentPool::Allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 16, 0u) << size << " bytes";
      std::memset(memory, fill, size);
      blocks.push_back({memory, size, fill++});
    }
  // Every other block back, then as many again, so freed blocks are handed out anew.
  for (size_t i = 0; i < blocks.size(); i += 2)
    ComponentPool::Release(blocks[i].memory, blocks[i].size);
  for (size_t i = 0; i < blocks.size(); i += 2) {
    blocks[i].memory = static_cast<unsigned char*>(ComponentPool::Allocate(blocks[i].size));
    blocks[i].fill = fill++;
    std::memset(blocks[i].memory, blocks[i].fill, blocks[i].size);
  }
  for (const Block& block : blocks)
    ExpectIntact(block);
  for (const Block& block : blocks)
    ComponentPool::Release(block.memory, block.size);
}

// Steady frames allocate nothing: a level being driven and an idle main menu, with the services'
// main-thread queues pumped as the player pumps them. Every operator new of this program is
// counted while a test thread asks for it.
#include "game/frontend/MainMenuHandler.hpp"
#include "game/monetization/services/SdkMainThreadPump.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<long> allocations{0};
thread_local bool counting = false;

void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
  void* block = nullptr;
  if (alignment <= alignof(std::max_align_t))
    block = std::malloc(size ? size : 1);
  else if (posix_memalign(&block, alignment, size ? size : 1) != 0)
    block = nullptr;
  if (!block) throw std::bad_alloc();
  return block;
}

template <class F> void* NoThrow(F&& allocate) noexcept {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The allocations `frames` makes on this thread.
template <class F> long AllocationsIn(F&& frames) {
  allocations = 0;
  counting = true;
  frames();
  counting = false;
  return allocations.load();
}

constexpr int kCountedFrames = 256; // four seconds of an idle screen
constexpr int kDrivingFrames = 64;  // a second of driving

void InstallServicePumps() {
  engine::Engine::Current().Module<SdkMainThreadPump>();
  ThreadDispatcher::Initialize();
}

class SteadyGamePlayFrame : public ::testing::Test {
protected:
  SteadyGamePlayFrame() { ThreadDispatcher::ResetForTests(); }
  ~SteadyGamePlayFrame() override { ThreadDispatcher::ResetForTests(); }
  GamePlaySceneWorld world;
};

// The first level's first road, once the vehicle is under way on it: it drives on, with the HUD,
// the minimap, the guide line and the services running, and nothing begins or ends. The
// throttle stays down throughout, so that the test's own input makes nothing either.
TEST_F(SteadyGamePlayFrame, DrivingAllocatesNothingOnceUnderWay) {
  InstallServicePumps();
  world.Play(GameModes::Career, 1);
  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  world.Script().TouchDown(0, GamePlaySceneWorld::Centre("Throttle"));
  CarController* vehicle = world.Vehicle();
  ASSERT_TRUE(world.RunUntil([&] { return vehicle->localVelocity().z > 3; }, 10));
  world.Frames(32); // the job's start still has objects to destroy
  const long counted = AllocationsIn([&] { world.Frames(kDrivingFrames); });
  EXPECT_GT(vehicle->localVelocity().z, 3) << "the vehicle was driving throughout";
  EXPECT_TRUE(GamePlaySceneWorld::Shown("ControlsPanel"));
  EXPECT_EQ(counted, 0);
  world.Script().TouchUp(0);
}

class SteadyMenuFrame : public FrontendTest {
protected:
  SteadyMenuFrame() { ThreadDispatcher::ResetForTests(); }
  ~SteadyMenuFrame() override { ThreadDispatcher::ResetForTests(); }
};

TEST_F(SteadyMenuFrame, AnIdleMenuAllocatesNothing) {
  InstallServicePumps();
  Load("MainMenu");
  world.RunSeconds(4);
  ASSERT_TRUE(Shown("MainPanel"));
  EXPECT_EQ(AllocationsIn([&] { world.Frames(kCountedFrames); }), 0);
}

} // namespace

// Every form, so that each block comes from malloc and goes back to free (a sanitizer's own
// forms would not match ours).
void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size, 0); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size, 0); });
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size, static_cast<std::size_t>(alignment)); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size, static_cast<std::size_t>(alignment)); });
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}

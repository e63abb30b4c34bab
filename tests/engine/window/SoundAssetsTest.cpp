#include "engine/audio/AudioClip.hpp"
#include "game/foundation/ClipType.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <string>

// The clips scripts/make-sounds writes: one for every entry of the audio table and the
// vehicle's sounds, all readable by the engine and not silent.
TEST(SoundAssets, EveryClipTypeAndVehicleSoundHasAPlayableClip) {
  TestWorld world;
  std::vector<std::string> names;
  for (int i = 0; i <= static_cast<int>(ClipType::TankExplosion); ++i)
    names.emplace_back(ClipTypeName(static_cast<ClipType>(i)));
  for (const char* vehicle : {"EngineHigh", "EngineIdle", "Reverse", "Brake"})
    names.emplace_back(vehicle);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioClip::Load(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_TRUE(std::ranges::any_of(clip->data(), [](int16_t s) { return s > 1000; }));
  }
}

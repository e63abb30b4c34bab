#include "engine/audio/AudioClip.hpp"
#include "game/foundation/ClipType.hpp"
#include "tests/support/TestWorld.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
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

namespace {

// The clips that play looped, as the assets name them: the audio tables' looped entries, the
// audio sources set to loop, and the sounds a vehicle's controller loops while it drives.
void FindLoopedClips(const nlohmann::json& node, std::set<std::string>& clips) {
  if (node.is_array()) {
    for (const auto& item : node)
      FindLoopedClips(item, clips);
    return;
  }
  if (!node.is_object()) return;
  // (Timelines have looped clips of their own, by number.)
  if (node.value("Loop", false) && node.contains("Clips"))
    for (const auto& clip : node["Clips"])
      if (clip.is_string()) clips.insert(clip.get<std::string>());
  const auto fields = node.value("fields", nlohmann::json::object());
  // Some fields are named "type" too (a light's, a task's), and hold numbers.
  const auto typeField = node.value("type", nlohmann::json());
  const std::string type = typeField.is_string() ? typeField.get<std::string>() : "";
  if (type == "AudioSource" && fields.value("loop", false) && fields.contains("clip"))
    clips.insert(fields["clip"].get<std::string>());
  if (type == "CarController")
    for (const char* field : {"engineClipHigh", "engineClipIdle", "brakeClip", "reversingClip"})
      if (fields.contains(field)) clips.insert(fields[field].get<std::string>());
  for (const auto& [key, value] : node.items())
    FindLoopedClips(value, clips);
}

} // namespace

// A looped clip's seam (its last sample followed by its first) is a step like those inside it:
// no click each time round.
TEST(SoundAssets, LoopedClipsRunOnFromTheirEndIntoTheirStart) {
  TestWorld world;
  std::set<std::string> looped;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CONVOY_ASSETS_DIR))
    if (entry.path().extension() == ".json")
      FindLoopedClips(nlohmann::json::parse(std::ifstream(entry.path())), looped);
  for (const char* expected : {"EngineHigh", "EngineIdle", "Brake", "Reverse", "GamePlayMusic"})
    EXPECT_TRUE(looped.contains(expected)) << expected;
  for (const auto& name : looped) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioClip::Load(name);
    ASSERT_NE(clip, nullptr);
    const auto& samples = clip->data();
    ASSERT_GT(samples.size(), 2u);
    int largestStep = 0;
    for (size_t i = 1; i < samples.size(); ++i)
      largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
  }
}

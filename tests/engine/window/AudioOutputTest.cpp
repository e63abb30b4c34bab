#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Transform.hpp"
#include "engine/window/AudioDevice.hpp"
#include "engine/window/VoiceMixer.hpp"
#include "tests/support/TestWorld.hpp"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int kRate = 48000;
constexpr int16_t kLevel = 8192; // a quarter of full scale

std::shared_ptr<engine::AudioClip> Constant(const std::string& name, int frequency, int frames) {
  return std::make_shared<engine::AudioClip>(
      name, frequency, 1, std::vector<int16_t>(static_cast<size_t>(frames), kLevel));
}

// The sources of a scene as the device thread mixes them, after the ramps have settled.
class AudioOutputTest : public ::testing::Test {
protected:
  AudioOutputTest() { world.Spawn<engine::AudioListener>("Listener"); }

  engine::AudioSource& Source(const std::string& name, engine::Vector3 at) {
    auto& source = world.Spawn<engine::AudioSource>(name);
    source.transform().SetPosition(at);
    source.SetClip(Constant(name, kRate, kRate * 2));
    source.loop = true;
    source.Play();
    return source;
  }
  std::vector<float> Mix(int frames) {
    mixer.Publish(engine::AudioDevice::Snapshot());
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
  }
  // The level of the left channel once the gain ramps are over.
  float Level() {
    auto out = Mix(2048);
    return out[2 * 2000];
  }

  TestWorld world;
  engine::VoiceMixer mixer{kRate};
};

TEST_F(AudioOutputTest, TwoClipsMixToTheSumOfTheirVolumesAndDistances) {
  struct Case {
    const char* what;
    float secondVolume;
    float secondBlend;
    float secondDistance;
    float expected; // in quarters of full scale
  };
  const Case cases[] = {
      {"both flat, full volume", 1, 0, 0, 2},
      {"second at half volume", 0.5f, 0, 0, 1.5f},
      {"second silent", 0, 0, 0, 1},
      {"second 3D at four times its minimum distance", 1, 1, 4, 1.25f},
      {"second half 3D at four times its minimum distance", 1, 0.5f, 4, 1.625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& first = Source("First", {0, 0, 0});
    auto& second = Source("Second", {0, 0, c.secondDistance});
    second.volume = c.secondVolume;
    second.spatialBlend = c.secondBlend;
    EXPECT_NEAR(Level(), c.expected * kLevel / 32768.0f, 1e-3f);
    engine::DestroyImmediate(first.gameObject());
    engine::DestroyImmediate(second.gameObject());
    Mix(2048); // the old voices fade out
  }
}

TEST_F(AudioOutputTest, OneShotLastsItsLengthResampledAndScaledByPitch) {
  struct Case {
    float pitch;
    int expectedFrames;
  };
  // 0.1 s at 24 kHz: 4800 output frames at 48 kHz, half as many at double speed.
  for (const auto& c : {Case{1, 4800}, Case{2, 2400}, Case{0.5f, 9600}}) {
    SCOPED_TRACE(c.pitch);
    engine::VoiceMixer fresh{kRate};
    auto& source = world.Spawn<engine::AudioSource>("Shot");
    source.pitch = c.pitch;
    source.PlayOneShot(Constant("Click", 24000, 2400));
    fresh.Publish(engine::AudioDevice::Snapshot());
    std::vector<float> out(2 * 12000);
    fresh.Mix(out.data(), 12000);
    int last = 0;
    for (int i = 0; i < 12000; ++i)
      if (out[static_cast<size_t>(i) * 2] != 0) last = i;
    EXPECT_NEAR(last, c.expectedFrames, 2);
    engine::DestroyImmediate(source.gameObject());
  }
}

TEST_F(AudioOutputTest, StoppedVoiceFadesOutWithinMillisecondsAndLoopsKeepPlaying) {
  auto& source = Source("Engine", {0, 0, 0});
  source.SetClip(Constant("Idle", kRate, 480)); // 10 ms, looped
  source.Play();
  auto playing = Mix(4800);
  EXPECT_NEAR(playing[2 * 4700], kLevel / 32768.0f, 1e-3f) << "looped past its length";

  source.Stop();
  auto stopping = Mix(960);
  EXPECT_GT(stopping[0], 0) << "no click: it starts from where it was";
  EXPECT_EQ(stopping[2 * 480], 0) << "silent after the fade";
}

// The device's thread mixes on its own schedule while the game plays, replaces and destroys
// sources and publishes every frame; the clips it plays stay alive as long as it plays them.
TEST(AudioOutputThread, DeviceThreadMixesWhileTheGamePublishes) {
  TestWorld world;
  world.Spawn<engine::AudioListener>("Listener");
  engine::VoiceMixer mixer{kRate};
  std::atomic<bool> done{false};
  std::atomic<int> heard{0};
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    while (!done) {
      mixer.Mix(out.data(), 256);
      if (out[0] != 0) ++heard;
    }
  });
  for (int frame = 0; frame < 200; ++frame) {
    auto& source = world.Spawn<engine::AudioSource>("Shot");
    source.PlayOneShot(Constant("Shot", kRate, kRate / 10));
    world.Frame();
    mixer.Publish(engine::AudioDevice::Snapshot());
    if (frame % 3 == 0) engine::DestroyImmediate(source.gameObject());
  }
  // Keep publishing until the device thread has mixed something, then stop it.
  while (heard == 0)
    mixer.Publish(engine::AudioDevice::Snapshot());
  done = true;
  device.join();
  EXPECT_GT(heard, 0);
}

} // namespace

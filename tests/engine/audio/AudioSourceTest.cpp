// Playback as the player hears it: real-time advance, overlapping one-shots, silence, pauses
// and loudness, observed through the null mixer.
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Clips at 64 frames per second, so that 1/64 s frames land on exact positions.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  // The cast drops any fraction of a frame, so lengths are chosen as multiples of 1/64 s: 0.25 s
  // gives 16 frames and 10 s gives 640.
  return AudioClip::Create(name, static_cast<int>(seconds * 64), 1, 64);
}

class Playback : public ::testing::Test {
protected:
  // The world member is built before this body runs, so the audio types are registered after the
  // world exists and before a test body spawns a source.
  Playback() { RegisterAudioTypes(); }

  // The object and its clip share one name, which lets a test recognise a source's main voice in
  // the result of AudibleClips.
  AudioSource& Source(const std::string& name, float seconds = 1) {
    auto& source = world.Spawn<AudioSource>(name);
    source.SetClip(Clip(name, seconds));
    return source;
  }
  // Names come back in the mixer's own order and with repeats, and the one-shot test compares both
  // exactly.
  std::vector<std::string> AudibleClips() const {
    std::vector<std::string> names;
    for (auto& voice : AudioMixer::Current().Audible())
      names.push_back(voice.clip->name());
    return names;
  }

  TestWorld world;
};

TEST_F(Playback, APlayedClipAdvancesInRealTimeAndStopsAtItsEnd) {
  auto& source = Source("Horn");
  source.Play();
  // A one-second clip has 64 frames, so 63 steps leave it one short of its end and the next step
  // finishes it.
  world.Frames(63);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 63.0f / 64);
  world.Frame();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  // A finished voice leaves the mixer altogether; it is not kept there stopped or silent.
  EXPECT_TRUE(AudioMixer::Current().Voices().empty());
}

TEST_F(Playback, TheTimeScaleDoesNotSlowSoundDown) {
  auto& source = Source("Music", 10);
  source.Play();
  Time::SetTimeScale(0);
  // Game time stands still here, so the expected 0.5 s can only come from the two real durations
  // of 0.25 s.
  world.Frame(TestWorld::kFrame, 0.25); // a frame that took a quarter of a second
  world.Frame(TestWorld::kFrame, 0.25);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
}

TEST_F(Playback, ALoopWrapsAndPlayingAPlayingVoiceRestartsIt) {
  auto& source = Source("Engine");
  source.loop = true;
  source.Play();
  // 80 frames are 1.25 s, which on a one-second loop lands at 0.25 s.
  world.Frames(80);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  source.Play();
  EXPECT_EQ(source.time(), 0);
  world.Frames(16);
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST_F(Playback, SilentSettingsKeepTheVoicePlayingButUnheard) {
  // Each row moves one setting away from neutral. The time expected after 16 frames is 0.25 s
  // times the pitch, so pitch 0 stays at 0 while still counting as playing, and pitch 2 reaches
  // 0.5 s.
  struct Case {
    const char* what;
    float volume, pitch, listenerVolume;
    bool mute;
    float timeAfterQuarterSecond;
  };
  for (auto c :
       {Case{"volume 0", 0, 1, 1, false, 0.25f}, Case{"pitch 0", 1, 0, 1, false, 0},
        Case{"muted", 1, 1, 1, true, 0.25f}, Case{"listener volume 0", 1, 1, 0, false, 0.25f},
        Case{"pitch 2", 1, 2, 1, false, 0.5f}}) {
    auto& source = Source(c.what, 10);
    source.volume = c.volume;
    source.pitch = c.pitch;
    source.mute = c.mute;
    AudioListener::SetVolume(c.listenerVolume);
    source.Play();
    world.Frames(16);
    // Only the pitch 2 row comes out audible, which shows that the silent rows are silent because
    // of their setting.
    bool heard = c.volume > 0 && c.pitch > 0 && !c.mute && c.listenerVolume > 0;
    EXPECT_TRUE(source.isPlaying()) << c.what;
    EXPECT_FLOAT_EQ(source.time(), c.timeAfterQuarterSecond) << c.what;
    EXPECT_EQ(AudibleClips().size(), heard ? 1u : 0u) << c.what;
    // The listener volume is static and the old voice would still be counted, so both are cleared
    // before the next row.
    AudioListener::SetVolume(1);
    DestroyImmediate(source.gameObject());
  }
}

TEST_F(Playback, OneShotsOverlapEachOtherAndTheMainVoiceAndEndOnTheirOwn) {
  auto& source = Source("Music", 10);
  source.Play();
  auto click = Clip("Click", 0.5f);
  source.PlayOneShot(click);
  world.Frames(8);
  // This click starts 8 frames after the first. At the check 24 frames later the first click has
  // played its 32 frames and the coin has passed its 16, while this one is at 24 of 32.
  source.PlayOneShot(click, 0.5f);
  source.PlayOneShot(Clip("Coin", 0.25f));
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"Music", "Click", "Click", "Coin"}));
  // Voices are listed in the order they started, so index 2 is the second click, the one played at
  // half scale.
  EXPECT_FLOAT_EQ(AudioMixer::Current().Voices()[2].gain, 0.5f);
  world.Frames(24); // 0.5 s after the first click
  EXPECT_EQ(AudibleClips(), (std::vector<std::string>{"Music", "Click"}));
  // Stop ends the one-shots of the source as well as its main voice.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(AudibleClips().empty());
}

TEST_F(Playback, ASourcePauseAndTheListenerPauseHoldEveryVoiceExactly) {
  auto& music = Source("Music", 10);
  auto& effects = Source("Effects", 10);
  music.Play();
  effects.PlayOneShot(Clip("Alarm", 10));
  world.Frames(16);
  // The music advances for 16 frames before this pause and 16 after both pauses end, 32 in all or
  // 0.5 s. The alarm belongs to another source and misses only the listener pause, so it advances
  // 48 frames, or 0.75 s.
  music.Pause();
  world.Frames(16);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.time(), 0.25f);
  music.UnPause();
  AudioListener::SetPause(true);
  world.Frames(32);
  EXPECT_TRUE(AudibleClips().empty());
  AudioListener::SetPause(false);
  world.Frames(16);
  EXPECT_FLOAT_EQ(music.time(), 0.5f);
  EXPECT_DOUBLE_EQ(AudioMixer::Current().Voices()[1].position, 0.75);
}

TEST_F(Playback, LoudnessIsTheProductOfTheVolumesRolledOffByDistance) {
  auto& listener = world.Spawn<AudioListener>("Ears");
  listener.transform().SetPosition({0, 0, 0});
  // With blend 0 distance is ignored: 0.5 * 0.5 * 0.8 = 0.2. With blend 1 the gain is 1/distance,
  // so 10 gives 0.1, and blend 0.5 mixes the two into 0.5 + 0.05 = 0.55. The last rows show the
  // limits: the rolloff stops at 1/500, a distance below 1 does not amplify, and neither does a
  // volume of 2.
  struct Case {
    float volume, scale, listenerVolume, spatialBlend, distance, gain;
  };
  for (auto c : {Case{0.5f, 0.5f, 0.8f, 0, 10, 0.2f}, Case{1, 1, 1, 1, 10, 0.1f},
                 Case{1, 1, 1, 0.5f, 10, 0.55f}, Case{1, 1, 1, 1, 1000, 1.0f / 500},
                 Case{1, 1, 1, 1, 0.5f, 1}, Case{2, 1, 1, 0, 0, 1}}) {
    auto& source = Source("Siren");
    source.transform().SetPosition({c.distance, 0, 0});
    source.volume = c.volume;
    source.spatialBlend = c.spatialBlend;
    AudioListener::SetVolume(c.listenerVolume);
    source.PlayOneShot(source.clip(), c.scale);
    // This has to be an ASSERT because the next line reads index 0. The destroy at the end of each
    // pass keeps the count at one.
    ASSERT_EQ(AudioMixer::Current().Voices().size(), 1u);
    EXPECT_NEAR(AudioMixer::Current().Voices()[0].gain, c.gain, 1e-6) << c.distance;
    DestroyImmediate(source.gameObject());
  }
}

TEST_F(Playback, OnlyAnEnabledSourcePlaysAndPlayOnAwakeStartsItWhenEnabled) {
  auto& object = world.Create("Radio");
  // The object is switched off before the component is added, so the source cannot start by itself
  // until the object is activated.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.SetClip(Clip("Song", 10));
  ScopedLogCapture log;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "disabled"));
  // No Play call follows the refused one; activation alone starts the clip.
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  // Disabling removes the voice from the mixer instead of holding it as a pause does.
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(AudioMixer::Current().Voices().empty());
}

TEST_F(Playback, ANewClipStopsAndRewindsTheMainVoice) {
  auto& source = Source("First", 10);
  source.Play();
  world.Frames(16);
  source.SetClip(Clip("Second", 10));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  source.SetTime(20); // clamped to the clip
  EXPECT_FLOAT_EQ(source.time(), 10);
}

} // namespace

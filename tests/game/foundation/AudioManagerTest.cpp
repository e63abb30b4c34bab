// The audio service: one per run across scene loads, music with fades on game time, the clip
// rotation, overlapping one-shots, and silence for what the table does not hold.
#include "game/foundation/AudioManager.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Scene.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using ::testing::ElementsAre;

namespace {

// Entry 5 is the first of two for TankExplosion; Booster has no clips.
constexpr const char* kService = R"({"name": "AudioManager", "components": [
  {"type": "AudioManager", "fields": {"m_AudioData": [
    {"ClipName": 0, "Volume": 0.8, "Loop": true, "Clips": ["Menu"]},
    {"ClipName": 1, "Volume": 0.6, "Loop": true, "Clips": ["Game"]},
    {"ClipName": 2, "Volume": 0.5, "Clips": ["Click"]},
    {"ClipName": 4, "Clips": ["A", "B", "C"]},
    {"ClipName": 12, "Random": true, "Clips": ["A", "B"]},
    {"ClipName": 15, "Clips": ["A"]},
    {"ClipName": 15, "Clips": ["B"]},
    {"ClipName": 7, "Clips": []}]}}]})";

// The world is built after the base class has reset the process state, and the constructor leaves
// the main menu loaded with its service awake. Each test therefore begins with both voices present
// and silent.
class AudioManagerTest : public FoundationTest {
protected:
  AudioManagerTest() {
    engine::RegisterAudioTypes();
    auto& clips = engine::AudioClipLibrary::Current();
    // Clips hold 64 samples for each second and a test frame lasts 1/64 s, so playback moves one
    // sample a frame and the expected times are exact fractions.
    for (auto [name, seconds] :
         {std::pair{"Menu", 10}, {"Game", 10}, {"Click", 1}, {"A", 2}, {"B", 2}, {"C", 2}})
      clips.Add(engine::AudioClip::Create(name, seconds * 64, 1, 64));
    // Both scenes carry the service, so loading GamePlay brings a duplicate that the surviving
    // first one has to win against.
    std::string scene = std::string(R"({"objects": [)") + kService + "]}";
    AddGameScenes(world, {{"MainMenu", scene}, {"GamePlay", scene}});
    SceneHandler::LoadScene(AllScenes::MainMenu);
    world.Frame();
  }

  AudioManager& Service() { return *AudioManager::Instance; }
  // Looks the voice up by the name of the service's child object. The result is dereferenced
  // unchecked, so a renamed child crashes the test instead of failing an expectation.
  engine::AudioSource& Voice(const char* child) {
    return *Service().transform().Find(child)->gameObject().GetComponent<engine::AudioSource>();
  }
  engine::AudioSource& Music() { return Voice("MusicSource"); }
  engine::AudioSource& Effects() { return Voice("SFXSource"); }
  // Lists clips in the mixer's order and only for the given source, so music never mixes into an
  // expectation about effects. A clip played twice is listed twice.
  std::vector<std::string> Heard(const engine::AudioSource& source) {
    std::vector<std::string> names;
    for (auto& voice : engine::AudioMixer::Current().Audible())
      if (voice.source == &source) names.push_back(voice.clip->name());
    return names;
  }

  TestWorld world;
};

TEST_F(AudioManagerTest, TheFirstServiceMakesItsTwoVoicesAndOutlivesSceneLoads) {
  engine::Ref<AudioManager> first = AudioManager::Instance;
  ASSERT_TRUE(first);
  // Living in the scene that loads do not clear is what lets the music carry on below.
  EXPECT_EQ(first->gameObject().scene(), &world.engine().scenes().DontDestroyScene());
  for (auto* voice : {&Music(), &Effects()}) {
    EXPECT_FLOAT_EQ(voice->volume, 1);
    EXPECT_TRUE(voice->playOnAwake);
    EXPECT_FALSE(voice->isPlaying());
  }
  Service().PlayMusic(ClipType::MenuMusic, 0, false);
  world.Frames(64);
  SceneHandler::LoadScene(AllScenes::GamePlay); // holds a second service
  world.Frame();
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(engine::FindObjectsByType<AudioManager>(true).size(), 1u);
  EXPECT_TRUE(Music().isPlaying());
  // 64 frames before the load and one after it make 65/64 s: the scene change neither restarted
  // the music nor cost it a frame.
  EXPECT_FLOAT_EQ(Music().time(), 65.0f / 64);
}

TEST_F(AudioManagerTest, MusicAlreadyPlayingIsLeftAloneOnlyWhenAskedTo) {
  Service().PlayMusic(ClipType::GamePlayMusic, 0, true);
  EXPECT_EQ(Music().clip()->name(), "Game");
  EXPECT_TRUE(Music().loop);
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
  world.Frames(32);
  // The one-second fade must be ignored too. A restarted fade would drop the volume from 0.6 to
  // almost nothing, which the volume check would catch.
  Service().PlayMusic(ClipType::GamePlayMusic, 1, true); // the gameplay scene starting again
  EXPECT_FLOAT_EQ(Music().time(), 0.5f);
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
  Service().PlayMusic(ClipType::GamePlayMusic, 0, false); // the menu's way: from the start
  EXPECT_EQ(Music().time(), 0);
  EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, AFadeInRisesLinearlyOnGameTimeAndMayPassItsTargetByOneStep) {
  Service().PlayMusic(ClipType::MenuMusic, 1, false);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f / 64); // the first step runs at once
  // The step made inside PlayMusic plus these 63 make 64 steps of 1/64, which is the whole second.
  world.Frames(63);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);
  Service().PlayMusic(ClipType::MenuMusic, 0.3f, false);
  // A step is (1/64)/0.3, about 0.052 of the fade. 19 steps reach 0.99 and the 20th reaches 1.042,
  // so the volume ends near 0.833 instead of 0.8. The remaining frames show that it stays there
  // once the fade is over.
  world.Frames(40);
  float v = 20 * (1.0f / 64 / 0.3f); // the step that first reaches 1
  EXPECT_NEAR(Music().volume, v * 0.8f, 1e-5);
  EXPECT_GT(Music().volume, 0.8f);
}

TEST_F(AudioManagerTest, AFadeInStartedWhileTheTimeScaleIsZeroStaysSilentUntilItRises) {
  engine::Time::SetTimeScale(0);
  // This frame brings the zero time scale into the frame's delta time. PlayMusic runs its first
  // fade step at once, and with the previous delta that step would already make a sound.
  world.Frame();
  Service().PlayMusic(ClipType::MenuMusic, 1, false);
  world.Frames(64);
  EXPECT_EQ(Music().volume, 0);
  EXPECT_TRUE(Music().isPlaying());
  engine::Time::SetTimeScale(1);
  // 32 steps of 1/64 are half of the fade, so 0.8 becomes 0.4. The 64 frames spent at scale zero
  // count for nothing.
  world.Frames(32);
  EXPECT_FLOAT_EQ(Music().volume, 0.4f);
}

TEST_F(AudioManagerTest, AFadeOutTakesTheVolumeToZeroThenStopsAndAPlayRestoresIt) {
  Service().PlayMusic(ClipType::MenuMusic, 0, false);
  Service().StopMusic(2);
  world.Frames(64);
  // Two seconds are 128 steps. One runs inside StopMusic and 64 in the frames, so 63/128 of 0.8 is
  // left.
  EXPECT_FLOAT_EQ(Music().volume, 0.8f * (1 - 65.0f / 128));
  world.Frames(63);
  EXPECT_EQ(Music().volume, 0);
  EXPECT_TRUE(Music().isPlaying());
  world.Frame(); // the step after the one that reached the end stops the music
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_EQ(Music().volume, 0);
  EXPECT_EQ(Music().time(), 0);
  // The fade left the source at volume 0, so a play without a fade has to set the entry's volume
  // again or the music would be silent.
  Service().PlayMusic(ClipType::MenuMusic, 0, false);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);
  Service().StopMusic(0);
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioManagerTest, TheRotationGivesTheNextClipOnEveryReadAlsoForAComparison) {
  // The rotation moves on before it hands out a clip, so a fresh entry of A, B, C starts with B
  // and comes back to A on the third read.
  for (int i = 0; i < 4; ++i)
    Service().PlaySFXOneShot(ClipType::CheckPoint);
  EXPECT_THAT(Heard(Effects()), ElementsAre("B", "C", "A", "B"));
  Service().StopSFX();
  Service().PlayMusic(ClipType::CheckPoint, 0, true); // compares with C, then plays A
  EXPECT_EQ(Music().clip()->name(), "A");
  Service().PlaySFXOneShot(ClipType::CheckPoint);
  EXPECT_THAT(Heard(Effects()), ElementsAre("B"));
}

TEST_F(AudioManagerTest, ARandomEntryDrawsAmongItsClips) {
  std::set<std::string> drawn;
  // No frame runs in between, so all 64 one-shots are still audible when they are collected. With
  // even odds, the chance that one of the two clips is never drawn is about 1 in 2^63.
  for (int i = 0; i < 64; ++i)
    Service().PlaySFXOneShot(ClipType::CoinPick);
  for (auto& name : Heard(Effects()))
    drawn.insert(name);
  EXPECT_EQ(drawn, (std::set<std::string>{"A", "B"}));
}

TEST_F(AudioManagerTest, OneShotsOverlapAtTheEntryVolumeWhilePlaySfxReplacesItsVoice) {
  for (int i = 0; i < 5; ++i)
    Service().PlaySFXOneShot(ClipType::UIClick);
  EXPECT_EQ(Heard(Effects()).size(), 5u);
  // The entry's 0.5 goes into the one-shot's own gain. The source's volume stays at 1, so one
  // effect does not change the loudness of others that overlap it.
  EXPECT_FLOAT_EQ(engine::AudioMixer::Current().Audible().back().gain, 0.5f);
  EXPECT_FLOAT_EQ(Effects().volume, 1);
  Service().StopSFX();
  // MenuMusic is looped at 0.8, while CheckPoint sets neither value. The second call must
  // therefore put the volume back to 1 and the loop off, not just swap the clip.
  Service().PlaySFX(ClipType::MenuMusic);
  Service().PlaySFX(ClipType::CheckPoint);
  EXPECT_THAT(Heard(Effects()), ElementsAre("B"));
  EXPECT_FLOAT_EQ(Effects().volume, 1);
  EXPECT_FALSE(Effects().loop);
  EXPECT_TRUE(Service().isSFXPlaying());
  // Lets the clip move past its start, so that the time of 0 checked below can only come from the
  // stop.
  world.Frames(16);
  Service().StopSFX();
  EXPECT_FALSE(Service().isSFXPlaying());
  EXPECT_EQ(Effects().time(), 0);
}

TEST_F(AudioManagerTest, UnknownIdentifiersAreSilentAndEmptyEntriesWarn) {
  engine::ScopedLogCapture log;
  Service().PlaySFXOneShot(ClipType::Wasted);
  // Wasted has no entry in the table, which is a quiet no-op. Booster below has an entry with an
  // empty clip list, and that warns.
  Service().PlayMusic(ClipType::Wasted, 1, false);
  EXPECT_TRUE(log->Lines().empty());
  Service().PlaySFXOneShot(ClipType::Booster);
  Service().PlaySFX(ClipType::Booster);
  // Asking to keep the playing music makes PlayMusic look at the entry's clip for the comparison
  // as well, yet the call still adds just one warning.
  Service().PlayMusic(ClipType::Booster, 0, true);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "the entry Booster has no clips"));
  EXPECT_TRUE(engine::AudioMixer::Current().Voices().empty());
}

TEST_F(AudioManagerTest, TheFirstEntryOfAnIdentifierIsTheOneFound) {
  AudioManager::AudioData* entry = nullptr;
  ASSERT_TRUE(Service().AudioDataExists(ClipType::TankExplosion, entry));
  EXPECT_EQ(entry->Clips.front()->name(), "A");
  // A failed search also clears the pointer, so the entry found by the search before it cannot be
  // mistaken for a result.
  EXPECT_FALSE(Service().AudioDataExists(ClipType::Repair, entry));
  EXPECT_EQ(entry, nullptr);
}

TEST_F(AudioManagerTest, SetMusicVolumeRemembersTheVolumeItReplaced) {
  Service().PlayMusic(ClipType::MenuMusic, 0, false);
  Service().SetMusicVolume(0.2f);
  EXPECT_FLOAT_EQ(Music().volume, 0.2f);
  Service().ResetMusicVolume();
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);
}

} // namespace

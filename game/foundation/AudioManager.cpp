/*
 * Plays music and effects by looking up a sound identifier in a table and setting up one of two
 * audio sources. Awake must run first, as it creates both sources and claims the shared instance.
 * Play calls pass through PlayableEntry, which filters out missing and empty entries, and then
 * draw a clip from the entry. Music fades are routines that write the music source's volume once a
 * frame, the same volume that SetMusicVolume and ResetMusicVolume change.
 */
#include "game/foundation/AudioManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <random>

namespace {

std::mt19937& RandomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

} // namespace

std::shared_ptr<engine::AudioClip> AudioManager::AudioData::Clip() {
  int count = static_cast<int>(Clips.size());
  if (count == 0) return nullptr;
  if (Random) return Clips[std::uniform_int_distribution<int>(0, count - 1)(RandomEngine())];
  // Steps before reading and wraps at the end: with three clips the index goes 0, 1, 2, 0.
  clipIndex = clipIndex < count - 1 ? clipIndex + 1 : 0;
  return Clips[static_cast<size_t>(clipIndex)];
}

void AudioManager::Awake() {
  if (Instance) {
    // A later copy leaves before creating sources, so Instance and its sources stay as they were.
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  MusicSource = NewSource("MusicSource");
  SFXSource = NewSource("SFXSource");
  engine::DontDestroyOnLoad(gameObject());
}

engine::Ref<engine::AudioSource> AudioManager::NewSource(const std::string& name) {
  engine::GameObject& object = engine::GameObject::Create(name);
  auto& source = object.AddComponent<engine::AudioSource>();
  object.transform().SetParent(&transform());
  return source;
}

// On success result points into m_AudioData, so it holds only while that vector is not resized.
bool AudioManager::AudioDataExists(ClipType type, AudioData*& result) {
  result = nullptr;
  auto found = std::ranges::find(m_AudioData, type, &AudioData::ClipName);
  if (found != m_AudioData.end()) result = &*found;
  return result != nullptr;
}

AudioManager::AudioData* AudioManager::PlayableEntry(ClipType type) {
  AudioData* entry = nullptr;
  if (!AudioDataExists(type, entry)) return nullptr;
  if (!entry->Clips.empty()) return entry;
  engine::Log::Warning(
      fmt::format("AudioManager: the entry {} has no clips; nothing plays", ClipTypeName(type)),
      this);
  return nullptr;
}

// When no entry is playable, the current music carries on untouched.
void AudioManager::PlayMusic(ClipType type, float fadeDuration, bool ReturnIfAlreadyPlaying) {
  if (!MusicSource) return;
  AudioData* entry = PlayableEntry(type);
  if (!entry) return;
  if (ReturnIfAlreadyPlaying && entry->Clip() == MusicSource->clip() && MusicSource->isPlaying())
    return;
  MusicSource->Stop();
  MusicSource->SetTime(0);
  MusicSource->SetClip(entry->Clip());
  MusicSource->loop = entry->Loop;
  // A fade already running goes on beside this one.
  if (fadeDuration > 0)
    StartRoutine(MusicFadeIn(fadeDuration, entry->Volume));
  else
    MusicSource->volume = entry->Volume;
  MusicSource->Play();
}

engine::Routine AudioManager::MusicFadeIn(float duration, float targetVolume) {
  // Not capped: the last step may pass the target by up to one frame's share.
  float v = 0;
  while (v < 1) {
    v += engine::Time::DeltaTime() / duration;
    MusicSource->volume = v * targetVolume;
    co_await engine::NextFrame();
  }
}

// With a fade the call returns at once and the music plays on until the routine stops it.
void AudioManager::StopMusic(float fadeDuration) {
  if (!MusicSource) return;
  if (fadeDuration > 0) {
    StartRoutine(MusicFadeOut(fadeDuration));
    return;
  }
  MusicSource->Stop();
  MusicSource->SetTime(0);
}

// Fades from the volume at its start, so it can begin below the entry's level. The duration must
// be above 0, as it divides the frame time; StopMusic checks this.
engine::Routine AudioManager::MusicFadeOut(float duration) {
  float startVolume = MusicSource->volume;
  float v = 0;
  while (v < 1) {
    v += engine::Time::DeltaTime() / duration;
    // From 0.8 over 2 s, after 0.5 s v is 0.25 and the volume 0.6. The cap keeps a long last frame
    // from making it negative.
    MusicSource->volume = startVolume * (1 - std::min(v, 1.0f));
    co_await engine::NextFrame();
  }
  MusicSource->Stop();
  MusicSource->SetTime(0);
}

// Keeps one earlier level, the volume just before the latest call, for ResetMusicVolume to
// restore.
void AudioManager::SetMusicVolume(float value) {
  oldVol = MusicSource->volume;
  MusicSource->volume = value;
}

void AudioManager::ResetMusicVolume() { MusicSource->volume = oldVol; }

// Uses the source's single clip slot, so a new effect replaces the one set before.
void AudioManager::PlaySFX(ClipType type) {
  AudioData* entry = PlayableEntry(type);
  if (!entry) return;
  SFXSource->volume = entry->Volume;
  SFXSource->loop = entry->Loop;
  SFXSource->SetClip(entry->Clip());
  SFXSource->SetTime(0);
  SFXSource->Play();
}

void AudioManager::PlaySFXOneShot(ClipType type) {
  AudioData* entry = PlayableEntry(type);
  if (!entry) return;
  // The volume goes with the call, leaving the clip, loop flag and volume set by PlaySFX alone.
  SFXSource->PlayOneShot(entry->Clip(), entry->Volume);
}

bool AudioManager::isSFXPlaying() { return SFXSource->isPlaying(); }

void AudioManager::StopSFX() {
  if (!SFXSource) return;
  SFXSource->Stop();
  SFXSource->SetTime(0);
}

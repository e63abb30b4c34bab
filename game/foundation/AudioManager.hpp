#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/ClipType.hpp"

#include <memory>
#include <vector>

// The one audio service of the run: a music voice and an effects voice on two child objects,
// and a table from sound identifiers to clips. Music starts with an optional linear fade-in and
// stops with an optional fade-out, on game time; effects play as overlapping one-shots or as one
// replaceable voice. The first service created keeps running across scene loads; later copies
// remove themselves.
class AudioManager : public engine::Behaviour {
public:
  // One entry of the clip table (scene data).
  class AudioData {
  public:
    static void Describe(engine::TypeInfo<AudioData>& t) {
      t.Field("ClipName", &AudioData::ClipName)
          .Field("Volume", &AudioData::Volume)
          .Field("Random", &AudioData::Random)
          .Field("Loop", &AudioData::Loop)
          .Field("Clips", &AudioData::Clips);
    }

    ClipType ClipName = ClipType::MenuMusic;
    float Volume = 1;
    bool Random = false;
    bool Loop = false;
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;

    // The clip to play. Every read draws a random clip or advances the rotation (first, so the
    // first read of a run gives the second clip). nullptr for an entry without clips.
    std::shared_ptr<engine::AudioClip> Clip();

  private:
    int clipIndex = 0;
  };

  static void Describe(engine::TypeInfo<AudioManager>& t) {
    t.Field("m_AudioData", &AudioManager::m_AudioData).Order(-100);
  }

  static inline engine::Ref<AudioManager> Instance;

  void PlayMusic(ClipType type, float fadeDuration, bool ReturnIfAlreadyPlaying);
  void StopMusic(float fadeDuration);
  void SetMusicVolume(float value);
  void ResetMusicVolume();
  void PlaySFX(ClipType type);
  void PlaySFXOneShot(ClipType type);
  bool isSFXPlaying();
  void StopSFX();
  // The first table entry for type, in table order.
  bool AudioDataExists(ClipType type, AudioData*& result);

protected:
  void Awake() override;

private:
  // The entry to play for type, or nullptr: none in the table (silently), or one without clips
  // (with a warning, as the table must give every entry a clip).
  AudioData* PlayableEntry(ClipType type);
  engine::Routine MusicFadeIn(float duration, float targetVolume);
  engine::Routine MusicFadeOut(float duration);
  engine::Ref<engine::AudioSource> NewSource(const std::string& name);

  std::vector<AudioData> m_AudioData;
  engine::Ref<engine::AudioSource> MusicSource;
  engine::Ref<engine::AudioSource> SFXSource;
  float oldVol = 1;
};

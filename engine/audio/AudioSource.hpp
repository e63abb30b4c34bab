#pragma once
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <memory>
#include <vector>

namespace engine {

// One sound being played: a clip and the play position, stamped with the real time it refers
// to so that the mixer can bring it up to date at any moment.
struct AudioVoice {
  std::shared_ptr<AudioClip> clip;
  double position = 0; // seconds into the clip
  double syncedAt = 0; // real time of `position`
  float volumeScale = 1;
};

// A sound emitter: one main voice (clip, Play, Pause, Stop, time) and any number of one-shots
// that overlap it and each other. Playback advances in real time, whatever the time scale; the
// mixer applies volume, listener pause and distance. Only an enabled source on an active object
// plays; disabling it stops everything it plays.
class AudioSource : public Behaviour {
public:
  static void Describe(TypeInfo<AudioSource>& t);

  float volume = 1; // 0..1
  // Playback speed; 0 (or less) holds the position and is silent.
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  // Plays the clip whenever the source is enabled.
  bool playOnAwake = true;
  float spatialBlend = 0; // 0: flat, 1: fully attenuated by distance to the listener
  float minDistance = 1;
  float maxDistance = 500;
  float dopplerLevel = 1; // kept for the device backend; the null mixer has no pitch shift

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the main voice and rewinds it.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Plays the main voice from its play position; restarts it from 0 when it already plays.
  void Play();
  // Stops the main voice and every one-shot; the play position returns to 0.
  void Stop();
  // Holds every voice where it is, until UnPause or Play.
  void Pause();
  void UnPause();
  // Plays `clip` once beside whatever the source plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  // A voice (main or one-shot) plays and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // The main voice's play position in seconds.
  float time() const { return static_cast<float>(main_.position); }
  void SetTime(float seconds);

  // The voices now playing, main voice first (empty when stopped).
  std::vector<const AudioVoice*> Voices() const;
  bool IsOneShot(const AudioVoice& voice) const { return &voice != &main_; }

  // Brings every voice to real time `now`; `running` false holds them (listener pause).
  void Advance(double now, bool running);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  bool CanPlay(const char* what) const;
  void Sync();
  bool Step(AudioVoice& voice, double now, bool looping) const;

  std::shared_ptr<AudioClip> clip_;
  AudioVoice main_;
  bool mainPlaying_ = false;
  bool paused_ = false;
  std::vector<AudioVoice> oneShots_;
};

} // namespace engine

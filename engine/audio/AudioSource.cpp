/*
 * Keeps track of what a source plays without a timer of its own: each voice stores a position and
 * the real time at which it held, and Advance adds the time since. The mixer calls Advance at
 * every presentation. Play, Pause and UnPause first call Sync, so that the time already elapsed is
 * counted under the old state.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("dopplerLevel", &AudioSource::dopplerLevel)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

// Setting the same clip again leaves playback undisturbed. One-shots and the paused state survive
// a change of clip.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  main_ = AudioVoice{clip_};
  mainPlaying_ = false;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(fmt::format("{}: the audio source is disabled or its object inactive", what), this);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play") || !clip_) return;
  // A main voice that ended since the last advance is cleared here, so the next line does not take
  // it for one still playing. A paused voice does count as playing and starts over from 0.
  Sync();
  if (mainPlaying_) main_.position = 0;
  main_.clip = clip_;
  // A stopped voice carries an old stamp; without a new one the idle time would be added as
  // playback.
  main_.syncedAt = AudioMixer::Now();
  mainPlaying_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  mainPlaying_ = false;
  paused_ = false;
  main_.position = 0;
  oneShots_.clear();
}

// Time up to this call still counts as played; once the flag is set, Advance only moves the
// stamps.
void AudioSource::Pause() {
  Sync();
  paused_ = true;
}

void AudioSource::UnPause() {
  // Runs while still paused, so it moves the stamps without the positions: paused at 10 s and
  // released at 15 s, a voice goes on from where it was at 10 s.
  Sync();
  paused_ = false;
}

// Brings the voices to this moment, so a change of state takes effect exactly now.
void AudioSource::Sync() { Advance(AudioMixer::Now(), !AudioMixer::Current().paused()); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("PlayOneShot was called without a clip", this);
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  oneShots_.push_back(AudioVoice{std::move(clip), 0, AudioMixer::Now(), volumeScale});
}

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  float length = clip_ ? clip_->length() : 0.0f;
  main_.position = std::clamp(seconds, 0.0f, length);
  // Keeps the time before the jump from being added to the new position.
  main_.syncedAt = AudioMixer::Now();
}

// The pointers lead into this source and hold only until its one-shots are next added to or
// erased.
std::vector<const AudioVoice*> AudioSource::Voices() const {
  std::vector<const AudioVoice*> out;
  if (mainPlaying_) out.push_back(&main_);
  for (auto& shot : oneShots_)
    out.push_back(&shot);
  return out;
}

// Moves a voice to `now`; false once a voice that does not loop has reached its end.
bool AudioSource::Step(AudioVoice& voice, double now, bool looping) const {
  // The pitch of this moment applies to the whole time since the last stamp, and a clock that runs
  // backwards counts as no time.
  double elapsed = now - voice.syncedAt;
  voice.syncedAt = now;
  voice.position += std::max(elapsed, 0.0) * std::max(pitch, 0.0f);
  double length = voice.clip ? voice.clip->length() : 0.0;
  if (voice.position < length) return true;
  // A clip without length ends even when looping, which also keeps zero out of fmod.
  if (!looping || length <= 0) return false;
  // Keeps the overshoot: in a 2 s clip, 1.5 s plus 1 s continues at 0.5 s.
  voice.position = std::fmod(voice.position, length);
  return true;
}

void AudioSource::Advance(double now, bool running) {
  if (!running || paused_) {
    main_.syncedAt = now;
    for (auto& shot : oneShots_)
      shot.syncedAt = now;
    return;
  }
  if (mainPlaying_ && !Step(main_, now, loop)) {
    mainPlaying_ = false;
    main_.position = 0;
  }
  std::erase_if(oneShots_, [&](AudioVoice& shot) { return !Step(shot, now, false); });
}

void AudioSource::OnEnable() {
  AudioMixer::Current().Add(*this);
  if (playOnAwake && clip_) Play();
}

// The mixer holds plain pointers, so a source must leave its list when disabled.
void AudioSource::OnDisable() {
  Stop();
  AudioMixer::Current().Remove(*this);
}

} // namespace engine

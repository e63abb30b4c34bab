/*
 * Drives the enabled sources forward in time and works out how loud each of their voices is. Gains
 * are computed on request from the current settings, so a changed volume or position shows at the
 * next query without any update step.
 */
#include "engine/audio/AudioMixer.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Vec.hpp"

#include <algorithm>

namespace engine {

// A paused mixer still calls the sources: they then only restamp their voices, so the paused time
// is not made up later.
void AudioMixer::Advance(double now) {
  for (auto* source : sources_)
    source->Advance(now, !paused_);
}

void AudioMixer::SetPaused(bool paused) {
  // Voices are brought up to the moment of the change, so a pause starts (or ends) exactly then.
  Advance(Now());
  paused_ = paused;
}

std::vector<HeardVoice> AudioMixer::Voices() const {
  std::vector<HeardVoice> out;
  for (auto* source : sources_)
    for (const AudioVoice* voice : source->Voices())
      out.push_back(
          {source, voice->clip, voice->position, Gain(*source, *voice), source->IsOneShot(*voice)});
  return out;
}

std::vector<HeardVoice> AudioMixer::Audible() const {
  auto voices = Voices();
  std::erase_if(voices, [](const HeardVoice& v) { return v.gain <= 0; });
  return voices;
}

float AudioMixer::Gain(const AudioSource& source, const AudioVoice& voice) const {
  if (paused_ || source.isPaused() || source.mute || source.pitch <= 0) return 0;
  // Master 0.5, source 0.8 and scale 1 give 0.4; with a distance gain of 0.5 at blend 0.5 that
  // becomes 0.3. Only the source volume is capped at 1.
  float gain =
      std::max(volume_, 0.0f) * Mathf::Clamp01(source.volume) * std::max(voice.volumeScale, 0.0f);
  return gain * Mathf::Lerp(1.0f, DistanceGain(source), source.spatialBlend);
}

// Inverse-distance roll-off between the source's minimum and maximum distance.
float AudioMixer::DistanceGain(const AudioSource& source) const {
  if (listeners_.empty() || source.minDistance <= 0) return 1;
  float distance =
      Vec::Distance(listeners_.front()->transform().position(), source.transform().position());
  // Keeps the upper bound from falling below the lower one, as std::clamp requires. With distances
  // 1 and 500, a source 4 away gets 0.25, and beyond 500 the gain stays at 0.002.
  float limit = std::max(source.maxDistance, source.minDistance);
  return source.minDistance / std::clamp(distance, source.minDistance, limit);
}

} // namespace engine

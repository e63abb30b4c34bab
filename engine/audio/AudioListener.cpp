/*
 * Passes the global pause and volume on to the running engine's mixer, and keeps each listener in
 * the mixer's list only while it is enabled.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioMixer.hpp"

namespace engine {

bool AudioListener::pause() { return AudioMixer::Current().paused(); }
void AudioListener::SetPause(bool paused) { AudioMixer::Current().SetPaused(paused); }
float AudioListener::volume() { return AudioMixer::Current().volume(); }
void AudioListener::SetVolume(float volume) { AudioMixer::Current().SetVolume(volume); }

void AudioListener::OnEnable() { AudioMixer::Current().Add(*this); }
void AudioListener::OnDisable() { AudioMixer::Current().Remove(*this); }

} // namespace engine

/*
 * Plays the engine's voices through an SDL output device. Open starts SDL audio and the device,
 * Present publishes the current voices to the mixer, and Callback, on SDL's audio thread, mixes
 * what was last published. The two threads meet only in mixer_.
 */
#include "engine/window/AudioDevice.hpp"

#include "engine/audio/AudioMixer.hpp"

#include "engine/window/SdlLibrary.hpp"
#include <fmt/format.h>

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
  const SdlLibrary* library = SdlLibrary::Open(error);
  if (!library) return nullptr;
  const SdlLibrary& sdl = *library;
  // As the video driver, the audio driver stays up for the rest of the process once started.
  if (!sdl.WasInit(SDL_INIT_AUDIO) && sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = fmt::format("no audio: {}", sdl.GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  SDL_AudioSpec have{};
  // The callback needs the device object, which needs the rate: open paused, then wire it up.
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice(0, 48000));
  want.userdata = device.get();
  // Zero allowed changes make SDL convert for the hardware, so the callback gets stereo floats at
  // the 48000 the mixer was built with.
  SDL_AudioDeviceID id = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = fmt::format("no audio device: {}", sdl.GetError());
    return nullptr;
  }
  device->device_ = id;
  AudioMixer::Current();
  sdl.PauseAudioDevice(id, 0);
  return device;
}

AudioDevice::AudioDevice(unsigned device, int rate) : device_(device), mixer_(rate) {}

AudioDevice::~AudioDevice() {
  // device_ is still 0 when the open failed. Closing stops the callback before mixer_ is
  // destroyed.
  if (device_) SdlLibrary::Opened().CloseAudioDevice(device_);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  // A stereo frame is two floats, 8 bytes: 8192 bytes are 1024 frames.
  device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::vector<VoiceSnapshot> AudioDevice::Snapshot() {
  std::vector<VoiceSnapshot> voices;
  for (const auto& heard : AudioMixer::Current().Voices()) {
    const AudioSource& source = *heard.source;
    voices.push_back({heard.source, heard.oneShot, heard.clip, heard.position, heard.gain,
                      source.pitch, !heard.oneShot && source.loop});
  }
  return voices;
}

void AudioDevice::Present() { mixer_.Publish(Snapshot()); }

} // namespace engine

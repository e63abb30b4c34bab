#pragma once
#include "engine/core/Engine.hpp"
#include "engine/window/VoiceMixer.hpp"

#include <memory>
#include <string>

namespace engine {

// The sound card behind the engine's mixer: after every presentation step it hands the device
// thread a snapshot of what plays (the engine's mixer keeps its own state as it does headless),
// and the device's callback mixes it.
class AudioDevice : public EngineSystem {
public:
  // nullptr, with the reason in `error`, when no output device opens.
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice() override;

  void Present() override;
  // The snapshot of the engine's voices that Present publishes.
  static std::vector<VoiceSnapshot> Snapshot();

private:
  AudioDevice(unsigned device, int rate);
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_;
  VoiceMixer mixer_;
};

} // namespace engine

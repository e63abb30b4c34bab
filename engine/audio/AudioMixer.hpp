#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"

#include <memory>
#include <vector>

namespace engine {

class AudioListener;

// A voice as it reaches the output: who plays what, where it is and how loud it is.
struct HeardVoice {
  const AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  double position = 0;
  float gain = 0; // 0: playing but silent (volume 0, pitch 0, muted, paused)
  bool oneShot = false;
};

// The engine's mixer with the null backend: it advances every playing voice by the real time
// elapsed since the last presentation and keeps the whole output state, so tests and the demo
// can see what plays and how loud. A device backend will read the same voices.
class AudioMixer : public EngineSystem {
public:
  static AudioMixer& Current() { return Engine::Current().Module<AudioMixer>(); }
  static double Now() { return Engine::Current().RealTime(); }

  void Present() override { Advance(Now()); }
  void Advance(double now);

  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }

  // Every voice of every enabled source, in the order the sources were enabled.
  std::vector<HeardVoice> Voices() const;
  // The voices with a gain above 0.
  std::vector<HeardVoice> Audible() const;
  float Gain(const AudioSource& source, const AudioVoice& voice) const;

  void Add(AudioSource& source) { sources_.push_back(&source); }
  void Remove(AudioSource& source) { std::erase(sources_, &source); }
  void Add(AudioListener& listener) { listeners_.push_back(&listener); }
  void Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

private:
  float DistanceGain(const AudioSource& source) const;

  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  bool paused_ = false;
  float volume_ = 1;
};

} // namespace engine

#pragma once
#include "engine/audio/AudioClip.hpp"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// One voice as the main thread last saw it: which source plays which clip, where, how loud
// (volume, listener volume and distance already applied) and how fast.
struct VoiceSnapshot {
  const void* source = nullptr; // identifies the voice together with the clip; never read
  bool oneShot = false;
  std::shared_ptr<AudioClip> clip;
  double position = 0; // seconds
  float gain = 0;
  float pitch = 1;
  bool loop = false;
};

// The output side of the mixer. The main thread publishes snapshots of the voices once a frame;
// the device's thread owns the play heads: it keeps playing each voice from where it is (so a
// late frame never stutters), follows gain and pitch with a short ramp, resamples every clip to
// the output rate, and jumps only when the game moved a voice (a restart, a seek). Voices that
// vanish from the snapshots fade out within a few milliseconds instead of clicking.
class VoiceMixer {
public:
  explicit VoiceMixer(int outputRate) : rate_(outputRate) {}

  // Main thread.
  void Publish(std::vector<VoiceSnapshot> voices);
  // Device thread: `frames` interleaved stereo frames, added up and clamped to -1..1.
  void Mix(float* out, int frames);

  // A played voice drifting this far from the game's position is moved to it.
  static constexpr double kResyncSeconds = 0.25;

private:
  struct Playhead {
    VoiceSnapshot voice;
    double position = 0; // source frames
    float gain = 0;      // as ramped
    bool matched = false;
  };
  void Take();
  Playhead* Match(const VoiceSnapshot& voice);
  // False when the voice has finished.
  bool Render(Playhead& head, float* out, int frames);

  int rate_;
  std::mutex mutex_;
  std::vector<VoiceSnapshot> pending_;
  bool hasPending_ = false;
  std::vector<Playhead> heads_; // device thread only
};

} // namespace engine

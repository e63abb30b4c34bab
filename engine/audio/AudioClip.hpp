#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Fields.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved 16-bit frames at a sample rate. Clips are shared, immutable assets;
// sources and game data hold them by shared pointer and compare them by identity.
class AudioClip {
public:
  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
  // A clip of `frames` frames whose samples `read` gives when they are first wanted: a clip from
  // a file is read when it is first mixed, so a run without a sound device reads only headers.
  AudioClip(std::string name, int frequency, int channels, int frames,
            std::function<std::vector<int16_t>()> read);

  // A silent clip of `lengthSamples` frames (tests, generated sounds).
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency);
  // The clip assets/audio/<name>.wav of the running engine (".wav" may be given or not), loaded
  // once; nullptr with a logged error when it is missing or not 16-bit PCM.
  static std::shared_ptr<AudioClip> Load(const std::string& name);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Frames (samples per channel).
  int samples() const { return frames_; }
  // Seconds.
  float length() const;
  // The samples, `samples() * channels()` of them; read on the first call for a clip read
  // later (from any thread: the mixer's may be first).
  const std::vector<int16_t>& data() const;

private:
  std::string name_;
  int frequency_;
  int channels_;
  int frames_;
  mutable std::once_flag read_once_;
  std::function<std::vector<int16_t>()> read_;
  mutable std::vector<int16_t> data_;
};

// The clips of one engine by name: clips added in memory first, then the files under
// assets/audio.
class AudioClipLibrary : public EngineSystem {
public:
  static AudioClipLibrary& Current() { return Engine::Current().Module<AudioClipLibrary>(); }

  // Makes `clip` the answer for its name (tests, generated sounds).
  void Add(std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> Load(const std::string& name);

private:
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

// In data a clip is its name under assets/audio ("Music/Menu"); null for none.
template <> struct Codec<std::shared_ptr<AudioClip>> {
  static void Read(const Json& json, std::shared_ptr<AudioClip>& value, ReadContext& ctx);
  static void Write(const std::shared_ptr<AudioClip>& value, Json& json, const WriteContext&);
  static void Copy(std::shared_ptr<AudioClip>& dst, const std::shared_ptr<AudioClip>& src,
                   CopyContext&) {
    dst = src;
  }
};

} // namespace engine

/*
 * Turns a clip name into a shared clip and puts off decoding its samples until they are asked for.
 * A load strips the extension, looks in the library's map and, on a miss, reads the start of the
 * WAV file to learn its rate, channels and frame count. The clip then carries a closure that reads
 * the file a second time on the first data() call. The codec at the end writes clips as names and
 * reads them back through the same load.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/audio/WavReader.hpp"
#include "engine/core/FileBytes.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <span>

namespace engine {
namespace {

// "Menu.wav" and "Menu" both give "Menu", so they share one cached clip; a bare ".wav" is left as
// it is.
std::string ClipKey(std::string name) {
  if (name.size() > 4 && name.ends_with(".wav")) name.resize(name.size() - 4);
  return name;
}

// Enough of a file for the chunk headers before its sound in any file the tools write.
constexpr size_t kHeadBytes = 64 * 1024;

std::span<const uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// The clip's frames of the data chunk, read again from the file; what cannot be read plays as
// silence, with an error.
std::vector<int16_t> ReadClipSamples(const std::filesystem::path& file, const std::string& key,
                                     const WavLayout& layout) {
  const auto bytes = ReadFileBytes(file, layout.dataOffset + layout.dataBytes);
  // Sound bytes still present, 0 when the file is gone or now ends before the sound; this keeps
  // the subspan below inside the buffer.
  const size_t have =
      bytes && bytes->size() > layout.dataOffset ? bytes->size() - layout.dataOffset : 0;
  std::vector<int16_t> samples =
      have ? DecodeWavSamples(Bytes(*bytes).subspan(layout.dataOffset)) : std::vector<int16_t>();
  // Keeps the count equal to frames × channels: with 8 stereo bytes expected and 5 found, 2
  // samples are decoded and 2 zeros added, and the error below counts 1 whole frame before the
  // silence.
  samples.resize(layout.dataBytes / 2); // silence for what is missing
  if (have < layout.dataBytes)
    Log::Error(fmt::format("Audio clip '{}' could not be read again from {}; it plays silent from "
                           "{:.3f} s",
                           key, file.generic_string(),
                           static_cast<double>(have / 2 / layout.channels) / layout.frequency));
  return samples;
}

// From the file's head; from the whole file when its chunks before the sound outrun the head.
bool ReadLayout(const std::filesystem::path& file, const std::string& head, WavLayout& layout,
                std::string& error) {
  std::error_code unknown;
  const size_t size = std::max<size_t>(std::filesystem::file_size(file, unknown), head.size());
  if (ReadWavLayout(Bytes(head), size, layout, error)) return true;
  if (head.size() == size) return false;
  const auto whole = ReadFileBytes(file);
  return whole && ReadWavLayout(Bytes(*whole), std::max(size, whole->size()), layout, error);
}

std::shared_ptr<AudioClip> ReadClipFile(const std::filesystem::path& file, const std::string& key) {
  const auto head = ReadFileBytes(file, kHeadBytes);
  if (!head) {
    Log::Error(fmt::format("Audio clip '{}' not found ({})", key, file.generic_string()));
    return nullptr;
  }
  WavLayout layout;
  std::string error;
  if (!ReadLayout(file, *head, layout, error)) {
    Log::Error(fmt::format("Audio clip '{}' cannot be read: {}", key, error));
    return nullptr;
  }
  // The layout check has ensured at least one channel, so this cannot divide by zero; 352800
  // stereo bytes make 88200 frames, 2 s at 44100 Hz.
  const int frames = static_cast<int>(layout.dataBytes / 2 / layout.channels);
  auto clip = std::make_shared<AudioClip>(
      key, layout.frequency, layout.channels, frames,
      [file, key, layout] { return ReadClipSamples(file, key, layout); });
  if (layout.truncated)
    Log::Warning(fmt::format("Audio clip '{}' is cut off: it plays only its first {:.3f} s", key,
                             clip->length()));
  return clip;
}

} // namespace

// Counts whole frames before the samples are moved away: frames_ is declared ahead of data_, and
// members are initialised in that order.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels),
      frames_(channels > 0 ? static_cast<int>(samples.size()) / channels : 0),
      data_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, int frames,
                     std::function<std::vector<int16_t>()> read)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames),
      read_(std::move(read)) {}

const std::vector<int16_t>& AudioClip::data() const {
  // One caller runs the reader while others wait; afterwards data_ no longer changes, so the
  // returned reference stays good for the clip's life. Clips built from samples have no reader and
  // keep what they were given.
  std::call_once(read_once_, [this] {
    if (read_) data_ = read_();
  });
  return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  std::vector<int16_t> silence(static_cast<size_t>(lengthSamples) * channels);
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(silence));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  return AudioClipLibrary::Current().Load(name);
}

float AudioClip::length() const {
  return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f;
}

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip) {
  if (clip) clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipLibrary::Load(const std::string& name) {
  std::string key = ClipKey(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = ReadClipFile(Engine::Current().assetsDir() / "audio" / (key + ".wav"), key);
  // Failures are not remembered, so the next request tries the file again.
  if (clip) clips_[key] = clip;
  return clip;
}

void Codec<std::shared_ptr<AudioClip>>::Read(const Json& json, std::shared_ptr<AudioClip>& value,
                                             ReadContext& ctx) {
  // Cleared first, so a wrong type or a failed load leaves null rather than the previous clip.
  value.reset();
  if (json.is_null()) return;
  if (!json.is_string()) return ctx.Error("expected the name of an audio clip");
  value = AudioClip::Load(json.get<std::string>());
  if (!value) ctx.Error(fmt::format("no audio clip '{}'", json.get<std::string>()));
}

void Codec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& value, Json& json,
                                              const WriteContext&) {
  json = value ? Json(value->name()) : Json(nullptr);
}

} // namespace engine

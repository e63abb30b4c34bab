#include "engine/audio/AudioClip.hpp"

#include "engine/audio/WavReader.hpp"
#include "engine/core/FileBytes.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

std::string ClipKey(std::string name) {
  if (name.size() > 4 && name.ends_with(".wav")) name.resize(name.size() - 4);
  return name;
}

std::shared_ptr<AudioClip> ReadClipFile(const std::filesystem::path& file, const std::string& key) {
  const auto bytes = ReadFileBytes(file);
  if (!bytes) {
    Log::Error(fmt::format("Audio clip '{}' not found ({})", key, file.generic_string()));
    return nullptr;
  }
  WavData wav;
  std::string error;
  if (!ReadWav({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, wav, error)) {
    Log::Error(fmt::format("Audio clip '{}' cannot be read: {}", key, error));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(key, wav.frequency, wav.channels, std::move(wav.samples));
  if (wav.truncated)
    Log::Warning(fmt::format("Audio clip '{}' is cut off: it plays only its first {:.3f} s", key,
                             clip->length()));
  return clip;
}

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels),
      data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  std::vector<int16_t> silence(static_cast<size_t>(lengthSamples) * channels);
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(silence));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  return AudioClipLibrary::Current().Load(name);
}

int AudioClip::samples() const {
  return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0;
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
  if (clip) clips_[key] = clip;
  return clip;
}

void Codec<std::shared_ptr<AudioClip>>::Read(const Json& json, std::shared_ptr<AudioClip>& value,
                                             ReadContext& ctx) {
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

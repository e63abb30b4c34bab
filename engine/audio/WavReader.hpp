#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The sample data of a 16-bit PCM WAV file: interleaved frames of `channels` samples.
struct WavData {
  int frequency = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Reads a RIFF/WAVE file image. Only 16-bit integer PCM is accepted (plain or in the extensible
// header); unknown chunks are skipped. On failure returns false and says why in `error`.
bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

} // namespace engine

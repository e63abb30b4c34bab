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
  // The data chunk ends before the length its header gives (a cut-off file): what is there was
  // read, and the caller should say that the sound is shorter than it was made.
  bool truncated = false;
};

// Reads a RIFF/WAVE file image. Only 16-bit integer PCM is accepted (plain or in the extensible
// header); unknown chunks are skipped. On failure returns false and says why in `error`; a file
// cut off inside its sound data is read up to its last whole frame and marked truncated.
bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

} // namespace engine

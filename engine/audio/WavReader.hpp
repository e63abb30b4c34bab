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

// Where the sound of a 16-bit PCM WAV file lies, from its chunk headers.
struct WavLayout {
  int frequency = 0;
  int channels = 0;
  size_t dataOffset = 0; // from the start of the file
  size_t dataBytes = 0;  // whole frames only
  // The data chunk ends before the length its header gives, as in WavData.
  bool truncated = false;
};

// Reads the layout of a RIFF/WAVE file of `fileSize` bytes from `head`, its first bytes; the
// layout is found when `head` reaches past the data chunk's header. On failure returns false and
// says why in `error` (a `head` cut short of that header reads as having no data chunk).
bool ReadWavLayout(std::span<const uint8_t> head, size_t fileSize, WavLayout& out,
                   std::string& error);
// The samples of a data chunk's bytes (little-endian, whole frames).
std::vector<int16_t> DecodeWavSamples(std::span<const uint8_t> data);

// Reads a RIFF/WAVE file image. Only 16-bit integer PCM is accepted (plain or in the extensible
// header); unknown chunks are skipped. On failure returns false and says why in `error`; a file
// cut off inside its sound data is read up to its last whole frame and marked truncated.
bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

} // namespace engine

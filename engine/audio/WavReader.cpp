/*
 * Walks the chunks of a RIFF/WAVE image to find 16-bit PCM sound, and turns its bytes into
 * samples. The layout step needs only the first bytes of the file and its full length, so a caller
 * can learn the format without loading the sound; ReadWav joins both steps for an image held in
 * memory. The fmt chunk has to come before the data chunk, because the walk ends at the first data
 * chunk.
 */
#include "engine/audio/WavReader.hpp"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts because a top byte of 128 or more, shifted by 24, would not fit
// an int.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  bool found = false;
  uint16_t code = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
};

bool ReadFormat(std::span<const uint8_t> chunk, Format& format, std::string& error) {
  if (chunk.size() < 16) {
    error = "the fmt chunk is too short";
    return false;
  }
  format.found = true;
  format.code = U16(&chunk[0]);
  format.channels = U16(&chunk[2]);
  format.frequency = static_cast<int>(U32(&chunk[4]));
  format.bits = U16(&chunk[14]);
  // The extensible header names the real format in the first two bytes of its sub-format GUID.
  if (format.code == kFormatExtensible && chunk.size() >= 26) format.code = U16(&chunk[24]);
  return true;
}

bool CheckFormat(const Format& format, std::string& error) {
  if (!format.found) {
    error = "no fmt chunk before the data";
  } else if (format.code != kFormatPcm || format.bits != 16) {
    error = "not 16-bit PCM";
  } else if (format.channels < 1 || format.frequency < 1) {
    error = "no channels or no sample rate";
  } else {
    return true;
  }
  return false;
}

} // namespace

bool ReadWavLayout(std::span<const uint8_t> head, size_t fileSize, WavLayout& out,
                   std::string& error) {
  if (head.size() < 12 || !Tag(&head[0], "RIFF") || !Tag(&head[8], "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  size_t at = 12;
  while (at + 8 <= head.size()) {
    const uint8_t* header = &head[at];
    size_t size = U32(header + 4);
    // Cannot wrap as long as `head` is no longer than `fileSize`, which callers must ensure: the
    // loop condition keeps at + 8 within `head`.
    size_t available = fileSize - (at + 8);
    if (Tag(header, "fmt ")) {
      auto chunk = head.subspan(at + 8, std::min({size, available, head.size() - (at + 8)}));
      if (!ReadFormat(chunk, format, error)) return false;
    }
    if (Tag(header, "data")) {
      if (!CheckFormat(format, error)) return false;
      const size_t frameBytes = 2 * static_cast<size_t>(format.channels);
      const size_t bytes = size < available ? size : available;
      out.frequency = format.frequency;
      out.channels = format.channels;
      out.dataOffset = at + 8;
      // With stereo frames of 4 bytes, a header giving 1000 and 403 bytes left, 400 are kept and
      // the sound is marked truncated.
      out.dataBytes = bytes / frameBytes * frameBytes; // a torn last frame is dropped
      out.truncated = size > available || bytes % frameBytes != 0;
      return true;
    }
    // A 5-byte chunk moves the cursor by 14: header, content and one pad byte. A size reaching
    // past `head` ends the loop.
    at += 8 + size + (size & 1); // chunks are padded to an even length
  }
  error = "no data chunk";
  return false;
}

std::vector<int16_t> DecodeWavSamples(std::span<const uint8_t> data) {
  std::vector<int16_t> samples(data.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(U16(&data[i * 2]));
  return samples;
}

bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  WavLayout layout;
  if (!ReadWavLayout(bytes, bytes.size(), layout, error)) return false;
  out.frequency = layout.frequency;
  out.channels = layout.channels;
  // In bounds because the layout never counts more sound than the image holds; `out` is untouched
  // when the layout fails.
  out.samples = DecodeWavSamples(bytes.subspan(layout.dataOffset, layout.dataBytes));
  out.truncated = layout.truncated;
  return true;
}

} // namespace engine

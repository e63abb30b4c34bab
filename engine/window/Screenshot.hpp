#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The pixels of the frame just drawn (the back buffer), rows top first, RGBA.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

FramePixels ReadFrame(int width, int height);
// False, with the reason in `error`, when the file cannot be written.
bool WritePng(const FramePixels& frame, const std::filesystem::path& file, std::string& error);

} // namespace engine

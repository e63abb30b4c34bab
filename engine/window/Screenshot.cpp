/*
 * Copies the GL back buffer into memory as top-first RGBA rows and writes such pixels to a PNG
 * file. ReadFrame has to run with the context current and before the buffers are swapped, as the
 * back buffer's content is undefined afterwards.
 */
#include "engine/window/Screenshot.hpp"

#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

namespace engine {

FramePixels ReadFrame(int width, int height) {
  FramePixels frame{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // Rows are read without padding, as the vector has no room for any.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  // GL reads bottom row first.
  auto stride = static_cast<size_t>(width) * 4;
  // Stops at half the height: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(frame.rgba.begin() + static_cast<long>(stride * y),
                     frame.rgba.begin() + static_cast<long>(stride * (y + 1)),
                     frame.rgba.begin() + static_cast<long>(stride * (height - 1 - y)));
  // The frame is opaque whatever alpha blending left in the buffer.
  for (size_t i = 3; i < frame.rgba.size(); i += 4)
    frame.rgba[i] = 255;
  return frame;
}

bool WritePng(const FramePixels& frame, const std::filesystem::path& file, std::string& error) {
  // The last argument is the row length in bytes. The error text is left untouched on success.
  if (stbi_write_png(file.string().c_str(), frame.width, frame.height, 4, frame.rgba.data(),
                     frame.width * 4))
    return true;
  error = fmt::format("cannot write {}", file.string());
  return false;
}

} // namespace engine

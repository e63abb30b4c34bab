/*
 * Turns a TrueType file into a one-channel GL texture and a table of glyph quads, and text into
 * code points. Load needs a current GL context and must succeed before Find or Measure, which read
 * the table it fills. Text goes through DecodeUtf8 first, then glyph by glyph through Find.
 */
#include "engine/window/FontAtlas.hpp"

#include "engine/core/FileBytes.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

namespace engine {

bool FontAtlas::Load(const std::filesystem::path& file) {
  const auto text = ReadFileBytes(file).value_or(std::string());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  stbtt_fontinfo info;
  if (text.empty() || !stbtt_InitFont(&info, bytes, 0)) {
    Log::Error(fmt::format("Font '{}' cannot be read", file.string()));
    return false;
  }
  float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // The font's descent is negative, so subtracting it adds. The scale makes ascent minus descent
  // 48 pixels, and the gap comes on top.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  std::vector<unsigned char> pixels(kAtlasSize * kAtlasSize);
  std::vector<stbtt_bakedchar> baked(kCount);
  stbtt_BakeFontBitmap(bytes, 0, kBakedSize, pixels.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                       baked.data());
  glyphs_.clear();
  for (const auto& b : baked)
    glyphs_.push_back(
        {{b.xoff, b.yoff},
         {b.xoff + static_cast<float>(b.x1 - b.x0), b.yoff + static_cast<float>(b.y1 - b.y0)},
         {static_cast<float>(b.x0) / kAtlasSize, static_cast<float>(b.y0) / kAtlasSize},
         {static_cast<float>(b.x1) / kAtlasSize, static_cast<float>(b.y1) / kAtlasSize},
         b.xadvance});

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are single bytes without padding, whatever the atlas width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
  // The table covers 32 to 255: 'A' (65) is entry 33, while a tab or U+2014 falls back to '?',
  // entry 31.
  if (codePoint < kFirst || codePoint >= static_cast<char32_t>(kFirst + kCount)) codePoint = '?';
  return glyphs_[codePoint - kFirst];
}

float FontAtlas::Measure(std::u32string_view text, float size) const {
  float width = 0;
  for (char32_t c : text)
    width += Find(c).advance;
  // Advances are stored at size 48, so a sum of 96 is 48 pixels at size 24. No kerning is added.
  return width * size / kBakedSize;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80           ? 0
                : (byte >> 5) == 0x6  ? 1
                : (byte >> 4) == 0xE  ? 2
                : (byte >> 3) == 0x1E ? 3
                                      : -1;
    // i + extra is the sequence's last byte, which must lie inside the text. A sequence cut short
    // gives '?' for its lead byte, and decoding resumes at the next byte.
    bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= text.size();
    if (extra < 0 || truncated) {
      out += U'?';
      ++i;
      continue;
    }
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9, é.
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    out += code;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

} // namespace engine

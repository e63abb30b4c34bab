#pragma once
#include "engine/math/Types.hpp"

#include <epoxy/gl.h>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One font baked once into a GL texture at a fixed pixel size (Latin-1), scaled when drawn.
class FontAtlas {
public:
  static constexpr float kBakedSize = 48;

  // False (and a logged error) when the file cannot be read or is not a TrueType font.
  bool Load(const std::filesystem::path& file);
  ~FontAtlas();

  struct Glyph {
    Vector2 min, max;     // quad corners relative to the pen, y down, at the baked size
    Vector2 uvMin, uvMax; // in the atlas
    float advance = 0;    // at the baked size
  };
  // The glyph of a code point, '?' for those the atlas lacks.
  const Glyph& Find(char32_t codePoint) const;
  // The width of a line of text at a pixel size.
  float Measure(std::u32string_view text, float size) const;
  // Distance from a line's top to its baseline, and between baselines, at a pixel size.
  float Ascent(float size) const { return ascent_ * size / kBakedSize; }
  float LineHeight(float size) const { return lineHeight_ * size / kBakedSize; }

  GLuint texture() const { return texture_; }

private:
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224; // up to ÿ
  static constexpr int kAtlasSize = 1024;
  std::vector<Glyph> glyphs_;
  float ascent_ = 0;
  float lineHeight_ = 0;
  GLuint texture_ = 0;
};

// UTF-8 to code points; a byte that starts no valid sequence becomes '?'.
std::u32string DecodeUtf8(std::string_view text);

} // namespace engine

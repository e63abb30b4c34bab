#pragma once
#include "engine/window/FontAtlas.hpp"

#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The GL copies of the running engine's textures and fonts, each made once on first use.
class GlAssets {
public:
  GlAssets();
  ~GlAssets();
  GlAssets(const GlAssets&) = delete;
  GlAssets& operator=(const GlAssets&) = delete;

  // assets/textures/<name>.png decoded with rows bottom first; 0 (logged once) when it cannot be.
  GLuint Texture(const std::string& name);
  // A 1×1 white texture, for drawing untextured with a textured program.
  GLuint White() const { return white_; }
  // assets/fonts/<name>.ttf, else the system's DejaVu font of that name, else DejaVuSans; nullptr
  // when not even that loads.
  const FontAtlas* Font(const std::string& name);

private:
  std::map<std::string, GLuint> textures_;
  std::map<std::string, std::unique_ptr<FontAtlas>> fonts_;
  GLuint white_ = 0;
};

} // namespace engine

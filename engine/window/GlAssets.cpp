/*
 * Loads textures and fonts by name on first request and answers later requests from two maps.
 * Failures are stored as well, as 0 or nullptr, so a bad file is neither read nor logged again.
 * The GL objects belong to this class, and callers only borrow the handles and pointers.
 */
#include "engine/window/GlAssets.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <stb/stb_image.h>

namespace engine {

namespace {

GLuint Upload(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter below reads mipmaps; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

} // namespace

GlAssets::GlAssets() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white);
}

GlAssets::~GlAssets() {
  glDeleteTextures(1, &white_);
  for (auto& [name, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
}

GLuint GlAssets::Texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  auto path = Engine::Current().assetsDir() / "textures" / (name + ".png");
  int width = 0, height = 0, channels = 0;
  // GL takes the first row as the bottom one while PNG stores the top row first. The flag is
  // global to stb_image, so it is set right before the load.
  stbi_set_flip_vertically_on_load(1);
  // Asking for 4 channels yields RGBA whatever the file holds, which is the layout Upload expects.
  unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  GLuint texture = 0;
  if (pixels) {
    texture = Upload(width, height, pixels);
    stbi_image_free(pixels);
  } else {
    Log::Error(fmt::format("Texture '{}' cannot be decoded: {}", name, stbi_failure_reason()));
  }
  textures_[name] = texture;
  return texture;
}

const FontAtlas* GlAssets::Font(const std::string& name) {
  // An empty name shares its entry with the default font.
  std::string key = name.empty() ? "DejaVuSans" : name;
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  std::filesystem::path system = CONVOY_SYSTEM_FONT_DIR;
  std::filesystem::path candidates[] = {Engine::Current().assetsDir() / "fonts" / (key + ".ttf"),
                                        system / (key + ".ttf"), system / "DejaVuSans.ttf"};
  auto font = std::make_unique<FontAtlas>();
  bool loaded = false;
  for (const auto& path : candidates)
    if (!loaded && std::filesystem::exists(path)) loaded = font->Load(path);
  if (!loaded) Log::Error(fmt::format("No font '{}' and no DejaVu font to stand in", key));
  // The raw pointer is taken before the move below empties font. It stays valid as long as the map
  // holds the atlas.
  auto* found = loaded ? font.get() : nullptr;
  fonts_[key] = loaded ? std::move(font) : nullptr;
  return found;
}

} // namespace engine

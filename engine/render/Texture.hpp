#pragma once
#include "engine/render/NamedAssetCodec.hpp"

#include <memory>
#include <string>

namespace engine {

// An image asset by name, with its size in pixels. Headless nothing is decoded: the size is read
// from the PNG header of assets/textures/<name>.png.
class Texture {
public:
  Texture(std::string name, int width, int height)
      : name_(std::move(name)), width_(width), height_(height) {}

  // The texture of the running engine: one added with Add, else the PNG file; nullptr with a
  // logged error when there is neither.
  static std::shared_ptr<Texture> Load(const std::string& name);
  static std::shared_ptr<Texture> Add(const std::string& name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  std::string name_;
  int width_;
  int height_;
};

template <> struct Codec<std::shared_ptr<Texture>> : NamedAssetCodec<Texture, &Texture::Load> {};

} // namespace engine

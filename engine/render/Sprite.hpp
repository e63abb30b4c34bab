#pragma once
#include "engine/math/Types.hpp"
#include "engine/render/Texture.hpp"

#include <memory>
#include <string>

namespace engine {

// An area of a texture in its pixels, origin at the texture's bottom-left corner.
struct TextureRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A named image for the interface: an area of a texture, a pivot, a scale and the borders of a
// sliced image.
class Sprite {
public:
  Sprite(std::string name, std::shared_ptr<Texture> texture, TextureRect rect)
      : name_(std::move(name)), texture_(std::move(texture)), rect_(rect) {}

  // The sprite of the running engine: one added with Add, else assets/sprites/<name>.sprite.json
  // ({"texture": name, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n,
  // "border": [left, bottom, right, top]}), else the whole texture of that name; nullptr with a
  // logged error when there is none of these.
  static std::shared_ptr<Sprite> Load(const std::string& name);
  static void Add(std::shared_ptr<Sprite> sprite);

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const TextureRect& rect() const { return rect_; }
  // Size in pixels: what an image's native size takes.
  Vector2 size() const { return {rect_.width, rect_.height}; }

  Vector2 pivot{0.5f, 0.5f}; // relative to the rect
  float pixelsPerUnit = 100;
  Vector4 border{0, 0, 0, 0}; // left, bottom, right, top, in pixels

private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  TextureRect rect_;
};

template <> struct Codec<std::shared_ptr<Sprite>> : NamedAssetCodec<Sprite, &Sprite::Load> {};

} // namespace engine

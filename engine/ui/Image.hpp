#pragma once
#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

// How an image covers its rectangle: stretched, in nine slices by the sprite's borders, tiled,
// or cut to its fill amount (scene data stores the number).
enum class ImageType { Simple, Sliced, Tiled, Filled };
// Which way a filled image grows; the origin picks its starting edge (horizontal: 0 left,
// 1 right; vertical: 0 bottom, 1 top; radial: the corner or edge it turns from: 0 bottom,
// 1 right, 2 top, 3 left).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (by asset name) tinted with a colour. The fill amount is kept exactly as set and
// clamped to 0..1 only when drawn, so a game that overfills a bar still reads back its value.
class Image : public Graphic {
public:
  static void Describe(TypeInfo<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
  }

  // Sizes the object's RectTransform to the sprite's pixel size.
  void SetNativeSize();

  std::string sprite;
  float fillAmount = 1;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
};

} // namespace engine

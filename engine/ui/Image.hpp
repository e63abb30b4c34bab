#pragma once
#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

// A sprite (by asset name) tinted with a colour. The fill amount is kept exactly as set and
// clamped to 0..1 only when drawn, so a game that overfills a bar still reads back its value.
class Image : public Graphic {
public:
  static void Describe(TypeInfo<Image>& t) {
    t.Base<Graphic>().Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
  }

  // Sizes the object's RectTransform to the sprite's pixel size.
  void SetNativeSize();

  std::string sprite;
  float fillAmount = 1;
};

} // namespace engine

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// Something a canvas draws: an image or a text. A raycast target takes pointer events.
class Graphic : public Behaviour {
public:
  static void Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

protected:
  Graphic() = default;
};

} // namespace engine

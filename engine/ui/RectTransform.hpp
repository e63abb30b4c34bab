#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/ui/Rect.hpp"

namespace engine {

// The layout of a UI object inside its parent's rectangle, in the canvas's reference units.
// It sits beside the object's Transform, which still holds the hierarchy and the scale.
class RectTransform : public Component {
public:
  static void Describe(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }

  // A parent's rectangle in screen pixels and the pixels per layout unit inside it.
  struct Space {
    Rect rect;
    float unit = 1;
  };

  // The object's rectangle in screen pixels (origin bottom-left, as touches), from its canvas.
  Rect ScreenRect() const { return SpaceOf(transform()).rect; }
  // The space this object lays out its children in, given its parent's.
  Space Place(const Space& parent) const;
  // The space of any object of a UI hierarchy: its own rectangle, or its parent's when it has
  // no RectTransform; the whole screen at a root canvas or outside any canvas.
  static Space SpaceOf(const Transform& transform);

  // Anchors and pivot are fractions of the parent's rectangle and of this one.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchors' reference point, and the size beyond the anchors' span.
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
};

} // namespace engine

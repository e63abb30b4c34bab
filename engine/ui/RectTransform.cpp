/*
 * Finds an object's screen rectangle by recursing up to its root canvas or the top of the
 * hierarchy, then placing each RectTransform in its parent's space on the way back.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {
Rect Screen() {
  return {0, 0, static_cast<float>(Display::Width()), static_cast<float>(Display::Height())};
}
} // namespace

RectTransform::Space RectTransform::Place(const Space& parent) const {
  Vector2 origin{parent.rect.x, parent.rect.y};
  Vector2 extent{parent.rect.width, parent.rect.height};
  Vector2 low = origin + anchorMin * extent;
  Vector2 span = (anchorMax - anchorMin) * extent;
  Vector2 size = span + sizeDelta * parent.unit;
  // For a parent 800 wide at x 0 with unit 2, centred anchors and pivot, width 100 and position
  // 10: low is 400, size 200 and pivotAt 420. Scale 0.5 then gives a corner at 370 and a width of
  // 100, still centred on 420.
  Vector2 pivotAt = low + span * pivot + anchoredPosition * parent.unit;
  // The object's scale shrinks or grows it about its pivot, and everything inside with it.
  Vector2 scale{transform().localScale().x, transform().localScale().y};
  Vector2 scaled = size * scale;
  Vector2 corner = pivotAt - pivot * scaled;
  return {{corner.x, corner.y, scaled.x, scaled.y}, parent.unit * scale.x};
}

RectTransform::Space RectTransform::SpaceOf(const Transform& transform) {
  GameObject& object = transform.gameObject();
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return {Screen(), canvas->scaleFactor()};
  Space parent = transform.parent() ? SpaceOf(*transform.parent()) : Space{Screen(), 1};
  auto* rect = object.GetComponent<RectTransform>();
  return rect ? rect->Place(parent) : parent;
}

} // namespace engine

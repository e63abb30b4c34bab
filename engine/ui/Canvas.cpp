/*
 * Registers each canvas with the UI system from Awake until OnDestroy, and derives its scale from
 * the display size on every call.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Display.hpp"
#include "engine/ui/UiSystem.hpp"

#include <cmath>

namespace engine {

float Canvas::scaleFactor() const {
  float byWidth = std::log2(static_cast<float>(Display::Width()) / referenceResolution.x);
  float byHeight = std::log2(static_cast<float>(Display::Height()) / referenceResolution.y);
  // Blending logarithms gives a geometric mean: doubled width at unchanged height, matched at 0.5,
  // scales by about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::Awake() { UiSystem::Current().AddCanvas(*this); }

void Canvas::OnDestroy() { UiSystem::Current().RemoveCanvas(*this); }

} // namespace engine

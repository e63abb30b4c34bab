/*
 * Computes a canvas's scale afresh from the display size on every call, and keeps the canvas
 * registered with the UI system from Awake until OnDestroy.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Display.hpp"
#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor() const {
  float byWidth = static_cast<float>(Display::Width()) / referenceResolution.x;
  float byHeight = static_cast<float>(Display::Height()) / referenceResolution.y;
  switch (screenMatchMode) {
  case ScreenMatchMode::Expand:
    return std::min(byWidth, byHeight);
  case ScreenMatchMode::Shrink:
    return std::max(byWidth, byHeight);
  case ScreenMatchMode::MatchWidthOrHeight:
    break;
  }
  // Blending logarithms lets opposite ratios cancel: at 0.5, ratios of 2 and 0.5 give 2^0 = 1,
  // where a plain average would give 1.25.
  return std::exp2(std::log2(byWidth) +
                   (std::log2(byHeight) - std::log2(byWidth)) * matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  // The search starts at the parent, so this canvas cannot count as its own ancestor.
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::Awake() { UiSystem::Current().AddCanvas(*this); }

void Canvas::OnDestroy() { UiSystem::Current().RemoveCanvas(*this); }

} // namespace engine

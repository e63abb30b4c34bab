/*
 * Copies the sprite's size, as the UI system knows it, into sizeDelta, or warns and changes
 * nothing without a size or a RectTransform.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

#include <fmt/format.h>

namespace engine {

void Image::SetNativeSize() {
  auto* rect = GetComponent<RectTransform>();
  auto size = UiSystem::Current().SpriteSize(sprite);
  if (!rect || !size) {
    Log::Warning(fmt::format("SetNativeSize: no size known for sprite '{}'", sprite), this);
    return;
  }
  rect->sizeDelta = *size;
}

} // namespace engine

/*
 * Enters the UI components in the type registry under fixed strings. Scene data refers to these
 * strings, so changing one breaks the scenes that use it. Graphic has no entry, being only a base.
 */
#include "engine/ui/RegisterUiTypes.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/KeyPointer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RegisterUiTypes() {
  RegisterType<Canvas>("Canvas");
  RegisterType<RectTransform>("RectTransform");
  RegisterType<Image>("Image");
  RegisterType<Text>("Text");
  RegisterType<Button>("Button");
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<EventSystem>("EventSystem");
  RegisterType<KeyPointer>("KeyPointer");
}

} // namespace engine

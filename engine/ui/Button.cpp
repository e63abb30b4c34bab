/*
 * Turns a delivered pointer click into onClick, unless interactable is off.
 */
#include "engine/ui/Button.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (interactable) onClick.Invoke();
}

} // namespace engine

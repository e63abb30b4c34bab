#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

// Runs onClick when clicked (pressed and released on it) while interactable. It needs a
// raycast-target graphic on its object or below it to be hit.
class Button : public Behaviour, public IPointerClickHandler {
public:
  static void Describe(TypeInfo<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
  }

  void OnPointerClick(PointerEventData& eventData) override;

  bool interactable = true;
  Event onClick;
  // Tints of the graphics on the button's object while a pointer holds it down, and while it
  // is not interactable.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace engine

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
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
  }

  void OnPointerClick(PointerEventData& eventData) override;

  bool interactable = true;
  Event onClick;
};

} // namespace engine

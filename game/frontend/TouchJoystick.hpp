#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/ThirdPersonCharacter.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/vehicles/TouchButton.hpp"

// The on-screen stick of a walking character: the finger's offset from where it pressed, over
// `radius` pixels, is the character's move input; a held jump button is its jump.
class TouchJoystick : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
  static void Describe(engine::TypeInfo<TouchJoystick>& t) {
    t.Field("character", &TouchJoystick::character)
        .Field("jumpButton", &TouchJoystick::jumpButton)
        .Field("radius", &TouchJoystick::radius);
  }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  engine::Ref<engine::ThirdPersonCharacter> character;
  engine::Ref<MobileControls::TouchButton> jumpButton;
  float radius = 120; // pixels of finger travel for a full step

protected:
  void Update() override;
  void OnDisable() override;

private:
  void Steer(const engine::Vector2& input);

  engine::Vector2 origin_{0, 0};
};

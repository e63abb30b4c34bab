/*
 * Converts finger travel into a move vector of length 0 to 1 and passes it to the walker, while
 * the jump button is polled every frame. Release and disabling both send zero.
 */
#include "game/frontend/TouchJoystick.hpp"

#include <glm/geometric.hpp>

void TouchJoystick::OnPointerDown(engine::PointerEventData& eventData) {
  origin_ = eventData.position;
  Steer({0, 0});
}

void TouchJoystick::OnDrag(engine::PointerEventData& eventData) {
  engine::Vector2 offset = (eventData.position - origin_) / (radius > 0 ? radius : 1.0f);
  // With radius 120, 60 pixels give 0.5; 240 give 2, cut to 1.
  if (glm::length(offset) > 1) offset = glm::normalize(offset);
  Steer(offset);
}

void TouchJoystick::OnPointerUp(engine::PointerEventData&) { Steer({0, 0}); }

void TouchJoystick::OnDisable() { Steer({0, 0}); }

void TouchJoystick::Update() {
  engine::ThirdPersonCharacter* walker = character.Get();
  MobileControls::TouchButton* jump = jumpButton.Get();
  if (walker && jump) walker->jump = jump->GetButton();
}

void TouchJoystick::Steer(const engine::Vector2& input) {
  if (engine::ThirdPersonCharacter* walker = character.Get()) walker->move = input;
}

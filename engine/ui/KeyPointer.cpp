/*
 * Turns held keys into touch events: Update compares the keys with the state last sent and feeds
 * the InputSystem only on a change, so a second key pressed meanwhile sends nothing.
 */
#include "engine/ui/KeyPointer.hpp"

#include "engine/core/Transform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

int KeyPointer::NextFingerId() {
  // Far above the fingers of any touch screen and the mouse's 0.
  static int next = 1000;
  return next++;
}

void KeyPointer::Update() {
  auto& input = InputSystem::Current();
  bool held = std::ranges::any_of(keys, [&](KeyCode key) { return input.KeyHeld(key); });
  if (held != pressing_) Send(held);
}

void KeyPointer::OnDisable() {
  // Update can't lift the pointer while disabled, so the touch would stay down.
  if (pressing_) Send(false);
}

void KeyPointer::Send(bool down) {
  pressing_ = down;
  InputEvent event;
  event.kind = down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
  event.id = fingerId_;
  event.position = RectTransform::SpaceOf(transform()).rect.center();
  InputSystem::Current().Feed(event);
}

} // namespace engine

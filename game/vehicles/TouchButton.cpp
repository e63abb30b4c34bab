/*
 * Pointer events store frame numbers, and the edge queries compare them with the current frame, so
 * every caller within one frame gets the same answer.
 */
#include "game/vehicles/TouchButton.hpp"

#include "engine/core/Time.hpp"

namespace MobileControls {

bool TouchButton::GetButtonDown() const {
  // Pressed in frame 10, this is true throughout frame 11 and false in frame 10 itself.
  return engine::Time::FrameCount() == m_LastPressedFrame + 1;
}

bool TouchButton::GetButtonUp() const { return engine::Time::FrameCount() == m_ReleasedFrame + 1; }

void TouchButton::OnPointerDown(engine::PointerEventData&) {
  // A second finger on a held button is no new press.
  if (m_Pressed) return;
  m_Pressed = true;
  m_LastPressedFrame = engine::Time::FrameCount();
}

void TouchButton::OnPointerUp(engine::PointerEventData&) { Release(); }

// Without this, a button disabled while held would stay pressed and OnPointerDown would ignore the
// next press.
void TouchButton::OnDisable() { Release(); }

void TouchButton::Release() {
  m_Pressed = false;
  m_ReleasedFrame = engine::Time::FrameCount();
}

} // namespace MobileControls

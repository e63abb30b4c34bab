#include "game/vehicles/TouchField.hpp"

#include "engine/input/Input.hpp"
#include "game/vehicles/CarCamera.hpp"
#include "game/vehicles/GameplayLinks.hpp"

void TouchField::OnPointerDown(engine::PointerEventData& eventData) {
  Pressed = true;
  PointerId = eventData.pointerId;
  PointerOld = eventData.position;
}

void TouchField::OnPointerUp(engine::PointerEventData&) { Release(); }

void TouchField::Start() {
  m_Camera = GameplayLinks::RccCam();
  missingCamera_.Check(bool(m_Camera), *this);
}

void TouchField::Update() {
  if (!Pressed) {
    TouchOutput = zeroVec;
    return;
  }
  const engine::Vector2 position = PointerPosition();
  TouchOutput = position - PointerOld;
  PointerOld = position;
  if (m_Camera) m_Camera->OnDrag(TouchOutput.x, TouchOutput.y);
}

// The finger is found by its id: the touch list is ordered by when fingers went down, so a list
// index stops naming the pressing finger as soon as an earlier finger lifts.
engine::Vector2 TouchField::PointerPosition() const {
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (const engine::Touch touch = engine::Input::GetTouch(i); touch.fingerId == PointerId)
      return touch.position;
  return engine::Input::mousePosition();
}

void TouchField::Release() {
  Pressed = false;
  TouchOutput = zeroVec;
  if (m_Camera) m_Camera->OnDragUp();
}

#include "game/vehicles/TouchAxis.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>

namespace MobileControls {

void TouchAxis::OnPointerDown(engine::PointerEventData&) { Pressing = true; }

void TouchAxis::OnPointerUp(engine::PointerEventData&) { Pressing = false; }

void TouchAxis::LateUpdate() {
  // Scaled time: a paused game holds every axis where it is.
  float step = engine::Time::DeltaTime() * m_gravity;
  axisValue += Pressing ? step : -step;
  axisValue = std::clamp(axisValue, 0.0f, 1.0f);
  Output = axisValue;
}

void TouchAxis::OnDisable() { Pressing = false; }

} // namespace MobileControls

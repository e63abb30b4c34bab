#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace MobileControls {

// A pedal or steering button: held from pointer down to pointer up, its value ramps towards 1
// while held and back to 0 when not, at m_gravity units per second of game time.
class TouchAxis : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
  static void Describe(engine::TypeInfo<TouchAxis>& t) {
    t.Field("m_gravity", &TouchAxis::m_gravity);
  }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  bool Pressing = false;
  float Output = 0; // published to MobileControls; equals axisValue after each ramp

protected:
  // After all per-frame updates, so the record written in a frame holds last frame's ramp.
  void LateUpdate() override;
  void OnDisable() override;

private:
  float m_gravity = 10; // scene data
  float axisValue = 0;
};

} // namespace MobileControls

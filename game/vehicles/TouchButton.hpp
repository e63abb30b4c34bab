#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace MobileControls {

// The tank's shoot button: remembers the frames of its last press and release, so a press can
// be told apart from a hold.
class TouchButton : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
  bool GetButton() const { return m_Pressed; }
  bool GetButtonDown() const;
  bool GetButtonUp() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // -5 rather than 0 or -1, so that no frame before the first press and release matches an edge.
  int m_LastPressedFrame = -5;
  int m_ReleasedFrame = -5;
  bool m_Pressed = false;

protected:
  void OnDisable() override;

private:
  void Release();
};

} // namespace MobileControls

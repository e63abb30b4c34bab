#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/vehicles/MissingReference.hpp"

class CarCamera;

// The screen area that orbits the chase camera: while a finger that went down on it stays down,
// each frame's movement of that finger goes to the camera as a drag, in pixels.
class TouchField : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  bool Pressed = false;
  engine::Vector2 TouchOutput{0, 0}; // this frame's pointer movement, pixels
  engine::Vector2 PointerOld{0, 0};  // the pointer's position in the previous frame
  int PointerId = 0;                 // the finger id of the press (the mouse is -1)
  engine::Vector2 zeroVec{0, 0};
  engine::Ref<CarCamera> m_Camera;

protected:
  void Start() override;
  void Update() override;
  void OnDisable() override { Release(); }

private:
  engine::Vector2 PointerPosition() const;
  void Release();

  MissingReference missingCamera_{"chase camera (GamePlayHandler.RccCam)"};
};

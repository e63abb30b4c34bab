#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// One pointer (a finger, or the mouse as -1) as the event system tracks it between its press
// and its release. Positions are screen pixels, origin bottom-left.
class PointerEventData {
public:
  int pointerId = 0;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerEnter;    // the object under the pointer
  Ref<GameObject> pointerPress;    // the object that took the press, and so gets the release
  Ref<GameObject> rawPointerPress; // the object hit at the press
  Ref<GameObject> pointerDrag;     // the object that takes the drag
};

} // namespace engine

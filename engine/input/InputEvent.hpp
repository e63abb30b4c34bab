#pragma once
#include "engine/input/KeyCode.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// One change reported by an input device (or the script), applied at the next input sample.
struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp
  };
  Kind kind = Kind::TouchDown;
  int id = 0; // finger id, or mouse button
  Vector2 position{0, 0};
  KeyCode key = KeyCode::None;
};

} // namespace engine

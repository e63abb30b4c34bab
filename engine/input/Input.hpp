#pragma once
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/input/Touch.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// This frame's input, as sampled at the input step. Screen positions are pixels, origin at the
// bottom-left corner. Without a mouse, the mouse reads the first touch: its position, and
// button 0 held while it lasts.
class Input {
public:
  static int touchCount();
  // Touches in the order their fingers went down; throws std::out_of_range for a bad index.
  static Touch GetTouch(int index);

  static bool mousePresent();
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // The current engine's scripted input.
  static ScriptedInput& Script();
};

} // namespace engine

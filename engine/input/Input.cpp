/*
 * Answers static input queries by asking the InputSystem of whichever engine is current, looked up
 * afresh on each call. No input state is kept here, so results hold still between that system's
 * samples.
 */
#include "engine/input/Input.hpp"

#include "engine/input/InputSystem.hpp"

#include <stdexcept>

namespace engine {

namespace {
InputSystem& System() { return InputSystem::Current(); }
} // namespace

int Input::touchCount() { return static_cast<int>(System().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = System().touches();
  // The signed check must come before the cast to size_t, which would turn -1 into a huge index.
  // With two touches, 0 and 1 pass.
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw std::out_of_range("Input::GetTouch: index out of bounds");
  return touches[static_cast<size_t>(index)];
}

bool Input::mousePresent() { return System().mousePresent(); }
Vector2 Input::mousePosition() { return System().mousePosition(); }
bool Input::GetMouseButton(int button) { return System().MouseHeld(button); }
bool Input::GetMouseButtonDown(int button) { return System().MouseWentDown(button); }
bool Input::GetMouseButtonUp(int button) { return System().MouseWentUp(button); }

bool Input::GetKey(KeyCode key) { return System().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return System().KeyWentDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().KeyWentUp(key); }

ScriptedInput& Input::Script() { return System().script(); }

} // namespace engine

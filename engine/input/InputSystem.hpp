#pragma once
#include "engine/core/Engine.hpp"
#include "engine/input/InputEvent.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/input/Touch.hpp"

#include <array>
#include <bitset>
#include <vector>

namespace engine {

// The engine module behind Input: takes device and script events, and at the input step of
// every frame turns them into this frame's touches, key and mouse states.
//
// A finger that goes down and up between two samples still shows Began in one frame and Ended
// in the next (the same for keys and buttons), so no press is lost to a slow frame.
class InputSystem : public EngineSystem {
public:
  static constexpr int kMouseButtons = 3;

  InputSystem() : script_(*this) {}
  static InputSystem& Current() { return Engine::Current().Module<InputSystem>(); }

  void Feed(const InputEvent& event) { pending_.push_back(event); }
  void SampleInput() override;

  const std::vector<Touch>& touches() const { return touches_; }
  bool KeyHeld(KeyCode key) const { return keys_.held[Index(key)]; }
  bool KeyWentDown(KeyCode key) const { return keys_.down[Index(key)]; }
  bool KeyWentUp(KeyCode key) const { return keys_.up[Index(key)]; }

  // A real mouse (the desktop window) reports itself by its first event. Without one, the mouse
  // follows the first touch: its position (kept after it lifts) and button 0.
  bool mousePresent() const { return mousePresent_; }
  Vector2 mousePosition() const { return mouse_; }
  bool MouseHeld(int button) const;
  bool MouseWentDown(int button) const;
  bool MouseWentUp(int button) const;

  ScriptedInput& script() { return script_; }

  // What Display reads and sets.

private:
  template <size_t N> struct Switches {
    std::bitset<N> held, down, up;
    void ClearEdges() {
      down.reset();
      up.reset();
    }
    // False when the change must wait for the next sample.
    bool Press(size_t i);
    bool Release(size_t i);
  };

  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  template <size_t N> static bool Button(const std::bitset<N>& bits, int button) {
    return button >= 0 && button < static_cast<int>(N) && bits[static_cast<size_t>(button)];
  }
  void RetireLastFrame();
  bool Apply(const InputEvent& event);
  bool ApplyTouch(const InputEvent& event);
  bool ApplyMouse(const InputEvent& event);
  Touch* FindTouch(int fingerId);

  std::vector<InputEvent> pending_;
  std::vector<Touch> touches_;
  Switches<kKeyCodeCount> keys_;
  Switches<kMouseButtons> mouseButtons_;
  bool mousePresent_ = false;
  Vector2 mouse_{0, 0};
  ScriptedInput script_;
};

} // namespace engine

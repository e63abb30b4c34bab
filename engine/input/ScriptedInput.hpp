#pragma once
#include "engine/input/InputEvent.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/math/Types.hpp"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class InputSystem;

// Where a scripted gesture touches: a screen point (origin bottom-left), or the centre of a named
// UI object's screen rectangle, looked up when the gesture starts.
class ScreenTarget {
public:
  ScreenTarget(Vector2 point) : where_(point) {}
  ScreenTarget(std::string objectName) : where_(std::move(objectName)) {}
  ScreenTarget(const char* objectName) : where_(std::string(objectName)) {}

  const Vector2* point() const { return std::get_if<Vector2>(&where_); }
  const std::string* objectName() const { return std::get_if<std::string>(&where_); }

private:
  std::variant<Vector2, std::string> where_;
};

// Input for tests and the demo. Gestures start at the next input sample and run side by side,
// each on the lowest free finger; their durations count unscaled time, so they also run while
// the game is paused. Single events go to the next sample as they are.
class ScriptedInput {
public:
  // Finds a named object's screen point; the UI layer installs it.
  using ObjectLocator = std::function<std::optional<Vector2>(const std::string& name)>;

  explicit ScriptedInput(InputSystem& system) : system_(system) {}

  // Down in one frame, up in the next.
  void Tap(ScreenTarget at) { Hold(std::move(at), 0); }
  // Down, then up at the first sample at least `seconds` later.
  void Hold(ScreenTarget at, double seconds);
  // Down at `from`, moving in a straight line to reach `to` after `seconds`, up one frame later.
  void Drag(ScreenTarget from, ScreenTarget to, double seconds);
  // Key down, then up at the first sample at least `seconds` later (the next one for 0).
  void PressKey(KeyCode key, double seconds = 0);

  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId);
  void TouchCancel(int fingerId);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseMove(Vector2 position);
  void MouseDown(int button);
  void MouseUp(int button);

  // Gestures not yet finished.
  bool busy() const { return !gestures_.empty(); }

  void SetObjectLocator(ObjectLocator locator) { locator_ = std::move(locator); }
  // Runs the gestures for one sample; called by the input system before it applies events.
  void Advance(double unscaledDelta);

private:
  struct Gesture {
    enum class Kind { Touch, Key } kind = Kind::Touch;
    ScreenTarget from{Vector2{0, 0}};
    ScreenTarget to{Vector2{0, 0}};
    bool moves = false;
    KeyCode key = KeyCode::None;
    double seconds = 0;
    // Set when the gesture starts.
    bool started = false;
    bool arrived = false;
    int finger = -1;
    Vector2 start{0, 0};
    Vector2 end{0, 0};
    double elapsed = 0;
  };

  void Feed(InputEvent::Kind kind, int id, Vector2 position = {0, 0}, KeyCode key = KeyCode::None);
  bool Start(Gesture& gesture);
  bool Step(Gesture& gesture, double unscaledDelta);
  std::optional<Vector2> Resolve(const ScreenTarget& target) const;
  int FreeFinger() const;

  InputSystem& system_;
  ObjectLocator locator_;
  std::vector<Gesture> gestures_;
};

} // namespace engine

/*
 * Plays scripted gestures by turning them into the same input events a device would feed. Hold,
 * Drag and PressKey only queue a Gesture; Advance later starts it, steps it once per sample and
 * erases it when it ends. Events go to the InputSystem's queue, so they take effect when that
 * system applies them, after Advance returns.
 */
#include "engine/input/ScriptedInput.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {
// Frame durations are sums of binary fractions; a tolerance keeps a 0.1 s hold from slipping
// a frame through rounding.
constexpr double kTolerance = 1e-9;
} // namespace

void ScriptedInput::Hold(ScreenTarget at, double seconds) {
  Gesture g;
  g.from = std::move(at);
  g.seconds = seconds;
  gestures_.push_back(std::move(g));
}

void ScriptedInput::Drag(ScreenTarget from, ScreenTarget to, double seconds) {
  Gesture g;
  g.from = std::move(from);
  g.to = std::move(to);
  g.moves = true;
  g.seconds = seconds;
  gestures_.push_back(std::move(g));
}

void ScriptedInput::PressKey(KeyCode key, double seconds) {
  Gesture g;
  g.kind = Gesture::Kind::Key;
  g.key = key;
  g.seconds = seconds;
  gestures_.push_back(std::move(g));
}

void ScriptedInput::Feed(InputEvent::Kind kind, int id, Vector2 position, KeyCode key) {
  system_.Feed({kind, id, position, key});
}

void ScriptedInput::TouchDown(int fingerId, Vector2 position) {
  Feed(InputEvent::Kind::TouchDown, fingerId, position);
}
void ScriptedInput::TouchMove(int fingerId, Vector2 position) {
  Feed(InputEvent::Kind::TouchMove, fingerId, position);
}
void ScriptedInput::TouchUp(int fingerId) { Feed(InputEvent::Kind::TouchUp, fingerId); }
void ScriptedInput::TouchCancel(int fingerId) { Feed(InputEvent::Kind::TouchCancel, fingerId); }
void ScriptedInput::KeyDown(KeyCode key) { Feed(InputEvent::Kind::KeyDown, 0, {0, 0}, key); }
void ScriptedInput::KeyUp(KeyCode key) { Feed(InputEvent::Kind::KeyUp, 0, {0, 0}, key); }
// The id -1 keeps moves apart from button events, so a waiting button change does not hold them
// back.
void ScriptedInput::MouseMove(Vector2 position) { Feed(InputEvent::Kind::MouseMove, -1, position); }
void ScriptedInput::MouseDown(int button) { Feed(InputEvent::Kind::MouseDown, button); }
void ScriptedInput::MouseUp(int button) { Feed(InputEvent::Kind::MouseUp, button); }

void ScriptedInput::Advance(double unscaledDelta) {
  // Starting gestures claim fingers, so each one starts after the earlier ones stepped.
  for (size_t i = 0; i < gestures_.size();) {
    // A gesture is not stepped in the sample that starts it, so its elapsed time begins with the
    // next sample's delta.
    bool keep = gestures_[i].started ? Step(gestures_[i], unscaledDelta) : Start(gestures_[i]);
    // After an erase the next gesture slides into slot i, so i must not advance.
    if (keep)
      ++i;
    else
      gestures_.erase(gestures_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool ScriptedInput::Start(Gesture& g) {
  g.started = true;
  if (g.kind == Gesture::Kind::Key) {
    KeyDown(g.key);
    return true;
  }
  auto start = Resolve(g.from);
  auto end = g.moves ? Resolve(g.to) : start;
  // Both ends are resolved before the finger goes down, so a failed lookup drops the gesture
  // without leaving a touch behind.
  if (!start || !end) return false;
  g.start = *start;
  g.end = *end;
  g.finger = FreeFinger();
  TouchDown(g.finger, g.start);
  return true;
}

bool ScriptedInput::Step(Gesture& g, double unscaledDelta) {
  g.elapsed += unscaledDelta;
  // With 0.02 s frames, a 0.05 s hold becomes due on the third step, at 0.06 s.
  bool due = g.elapsed + kTolerance >= g.seconds;
  if (g.kind == Gesture::Kind::Key) {
    if (due) KeyUp(g.key);
    return !due;
  }
  if (g.moves && !g.arrived) {
    // Zero seconds jumps straight to the end and avoids the division. A 1 s drag at 0.25 s elapsed
    // is a quarter of the way.
    double t = g.seconds > 0 ? std::min(g.elapsed / g.seconds, 1.0) : 1.0;
    TouchMove(g.finger, g.start + (g.end - g.start) * static_cast<float>(t));
    // Staying alive after arriving lets the end position show for a sample before the next step
    // lifts the finger.
    g.arrived = due;
    return true;
  }
  if (due) TouchUp(g.finger);
  return !due;
}

std::optional<Vector2> ScriptedInput::Resolve(const ScreenTarget& target) const {
  if (auto* point = target.point()) return *point;
  const std::string& name = *target.objectName();
  std::optional<Vector2> found = locator_ ? locator_(name) : std::nullopt;
  if (!found) Log::Error(fmt::format("Scripted input: no UI object '{}' to touch", name));
  return found;
}

int ScriptedInput::FreeFinger() const {
  auto used = [&](int id) {
    bool touching =
        std::ranges::any_of(system_.touches(), [&](const Touch& t) { return t.fingerId == id; });
    // Touches alone are not enough: when two gestures start in one sample, the first one's
    // TouchDown is still queued, and only its claim on finger 0 gives the second finger 1.
    bool claimed = std::ranges::any_of(
        gestures_, [&](const Gesture& g) { return g.started && g.finger == id; });
    return touching || claimed;
  };
  int id = 0;
  while (used(id))
    ++id;
  return id;
}

} // namespace engine

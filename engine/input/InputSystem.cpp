/*
 * Queues raw input events and, on SampleInput, turns them into the touch, key and mouse state that
 * queries read until the next sample. A sample first ages last frame's state, then lets the script
 * queue its events, then offers the queue in order to Apply, which picks the key, touch or mouse
 * handler. A handler that returns false would otherwise overwrite an edge already set this frame,
 * so that event goes back to the queue.
 */
#include "engine/input/InputSystem.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

namespace {
// Which finger, key or button an event concerns.
std::pair<int, int> Channel(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  // These ranges rely on the declaration order of InputEvent::Kind: touch kinds, then keys, then
  // mouse.
  if (event.kind <= Kind::TouchCancel) return {0, event.id};
  if (event.kind <= Kind::KeyUp) return {1, static_cast<int>(event.key)};
  return {2, event.id};
}
} // namespace

template <size_t N> bool InputSystem::Switches<N>::Press(size_t i) {
  // A press that follows a release in the same sample waits, so the up edge gets its own frame.
  if (up[i]) return false;
  if (held[i]) return true;
  held[i] = down[i] = true;
  return true;
}

template <size_t N> bool InputSystem::Switches<N>::Release(size_t i) {
  // For a down and up in one sample, Press sets down and this returns false; the next sample
  // clears down, and the release then goes through.
  if (down[i]) return false;
  if (!held[i]) return true;
  held[i] = false;
  up[i] = true;
  return true;
}

void InputSystem::SampleInput() {
  RetireLastFrame();
  script_.Advance(Time::UnscaledDeltaTime());
  // Taken after Advance so this sample's scripted events are included, and moved out so deferred
  // events can be pushed to pending_ during the loop.
  auto events = std::move(pending_);
  pending_.clear();
  // Once one event of a finger, key or button waits, its later events wait behind it, in order.
  std::vector<std::pair<int, int>> waiting;
  for (const auto& event : events) {
    auto key = Channel(event);
    bool blocked = std::ranges::find(waiting, key) != waiting.end();
    if (!blocked && Apply(event)) continue;
    pending_.push_back(event);
    if (!blocked) waiting.push_back(key);
  }
  if (!mousePresent_ && !touches_.empty()) mouse_ = touches_.front().position;
}

void InputSystem::RetireLastFrame() {
  // Must happen before events apply, or a finger that returns would still find its released touch
  // and wait again.
  std::erase_if(touches_, [](const Touch& t) { return t.released(); });
  for (auto& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
  }
  keys_.ClearEdges();
  mouseButtons_.ClearEdges();
}

Touch* InputSystem::FindTouch(int fingerId) {
  auto it = std::ranges::find(touches_, fingerId, &Touch::fingerId);
  return it == touches_.end() ? nullptr : &*it;
}

bool InputSystem::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
  case Kind::KeyDown:
    return keys_.Press(Index(event.key));
  case Kind::KeyUp:
    return keys_.Release(Index(event.key));
  case Kind::MouseMove:
  case Kind::MouseDown:
  case Kind::MouseUp:
    return ApplyMouse(event);
  default:
    return ApplyTouch(event);
  }
}

bool InputSystem::ApplyTouch(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  Touch* touch = FindTouch(event.id);
  if (event.kind == Kind::TouchDown) {
    if (touch) return !touch->released(); // a finger lifted this frame comes back next frame
    touches_.push_back({event.id, event.position, {0, 0}, TouchPhase::Began});
    return true;
  }
  if (!touch || touch->released()) return true;
  if (event.kind == Kind::TouchMove) {
    if (event.position == touch->position) return true;
    // Adds up because several moves can land in one sample: x going 10, 13, 18 gives a delta of 8.
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    return true;
  }
  // Began must last a frame; by the next sample RetireLastFrame has made it Stationary and the
  // lift goes through.
  if (touch->phase == TouchPhase::Began) return false;
  touch->phase = event.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
  return true;
}

bool InputSystem::ApplyMouse(const InputEvent& event) {
  if (!mousePresent_) {
    mousePresent_ = true;
    mouseButtons_ = {};
  }
  if (event.kind == InputEvent::Kind::MouseMove) {
    mouse_ = event.position;
    return true;
  }
  // Unknown buttons count as consumed; returning false would requeue them at every sample.
  if (event.id < 0 || event.id >= kMouseButtons) return true;
  auto button = static_cast<size_t>(event.id);
  return event.kind == InputEvent::Kind::MouseDown ? mouseButtons_.Press(button)
                                                   : mouseButtons_.Release(button);
}

bool InputSystem::MouseHeld(int button) const {
  if (mousePresent_) return Button(mouseButtons_.held, button);
  return button == 0 && !touches_.empty() && !touches_.front().released();
}

bool InputSystem::MouseWentDown(int button) const {
  if (mousePresent_) return Button(mouseButtons_.down, button);
  return button == 0 && !touches_.empty() && touches_.front().phase == TouchPhase::Began;
}

bool InputSystem::MouseWentUp(int button) const {
  if (mousePresent_) return Button(mouseButtons_.up, button);
  return button == 0 && !touches_.empty() && touches_.front().released();
}

} // namespace engine

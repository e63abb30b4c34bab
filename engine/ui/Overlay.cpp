#include "engine/ui/Overlay.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <utility>

namespace engine {

const OverlayDraw* Overlay::FindLast(const std::string& text) const {
  // The result points into last_, so it must not be kept past the next AfterGUI.
  auto it = std::ranges::find(last_, text, &OverlayDraw::text);
  return it == last_.end() ? nullptr : &*it;
}

void Overlay::PressButton(const std::string& text) { queued_.push_back({text, {0, 0}}); }

void Overlay::PressAt(Vector2 point) { queued_.push_back({std::nullopt, point}); }

void Overlay::Record(OverlayDraw draw) {
  EnsurePass();
  current_.push_back(std::move(draw));
}

Color Overlay::color() {
  EnsurePass();
  return color_;
}

void Overlay::SetColor(const Color& color) {
  EnsurePass();
  color_ = color;
}

bool Overlay::ClaimPress(const Rect& rect, const std::string& text) {
  EnsurePass();
  for (auto& press : active_) {
    // One press answers one button; a second button with the same label needs a second queued
    // press.
    if (press.claimed) continue;
    bool hit = press.text ? *press.text == text : rect.Contains(press.point);
    if (!hit) continue;
    press.claimed = true;
    return true;
  }
  return false;
}

void Overlay::EnsurePass() {
  // Once the frame number matches, later calls in the same frame leave the recorded draws and tint
  // alone.
  if (passFrame_ != Time::FrameCount()) BeforeGUI();
}

void Overlay::BeforeGUI() {
  passFrame_ = Time::FrameCount();
  current_.clear();
  active_ = std::move(queued_);
  queued_.clear();
  TakePointerPresses();
  color_ = Color{1, 1, 1, 1};
}

void Overlay::TakePointerPresses() {
  // Touches count from the bottom edge, the overlay from the top.
  auto height = static_cast<float>(Display::Height());
  // With a height of 600, a touch at y 580 becomes overlay y 20.
  auto press = [&](Vector2 p) { active_.push_back({std::nullopt, {p.x, height - p.y}}); };
  auto& input = InputSystem::Current();
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Began) press(touch.position);
  if (input.mousePresent() && input.MouseWentDown(0)) press(input.mousePosition());
}

void Overlay::AfterGUI() {
  // Swapped, not moved: the next pass records into the buffer of the pass before, so a frame
  // that draws as much as the one before allocates nothing.
  std::swap(last_, current_);
  current_.clear();
  active_.clear();
}

} // namespace engine

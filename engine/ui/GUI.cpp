/*
 * Forwards each immediate-mode call to the current Overlay, which holds the pass's draws, tint and
 * presses. A draw is recorded with the tint in force at that moment, so SetColor affects only
 * later calls.
 */
#include "engine/ui/GUI.hpp"

#include "engine/ui/Overlay.hpp"

namespace engine {

namespace {
void Draw(OverlayDraw::Kind kind, const Rect& position, const std::string& text,
          const GUIStyle& style) {
  auto& overlay = Overlay::Current();
  overlay.Record({kind, position, text, style, overlay.color()});
}
} // namespace

void GUI::Label(const Rect& position, const std::string& text) {
  Label(position, text, GUIStyle{});
}

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
  Draw(OverlayDraw::Kind::Label, position, text, style);
}

bool GUI::Button(const Rect& position, const std::string& text) {
  Draw(OverlayDraw::Kind::Button, position, text, GUIStyle{});
  // A claimed press is used up, so of two overlapping buttons the one called first gets it.
  return Overlay::Current().ClaimPress(position, text);
}

Color GUI::color() { return Overlay::Current().color(); }

void GUI::SetColor(const Color& color) { Overlay::Current().SetColor(color); }

} // namespace engine

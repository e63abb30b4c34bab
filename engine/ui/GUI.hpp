#pragma once
#include "engine/math/Types.hpp"
#include "engine/ui/Rect.hpp"

#include <string>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// How overlay text looks. A font size of 0 means the overlay's default size.
class GUIStyle {
public:
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  struct State {
    Color textColor{1, 1, 1, 1};
  } normal;
};

// The immediate-mode overlay, called from OnGUI. Rectangles are screen pixels, origin top-left.
// Every call is recorded by the engine's Overlay module; headless, a button is "pressed" by a
// scripted press queued on the Overlay before the pass.
class GUI {
public:
  static void Label(const Rect& position, const std::string& text);
  static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
  // True in the pass in which the button was pressed.
  static bool Button(const Rect& position, const std::string& text);

  // The tint of everything drawn after it in this pass; reset to white before every pass.
  static Color color();
  static void SetColor(const Color& color);
};

} // namespace engine

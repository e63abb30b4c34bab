#pragma once

namespace engine {

// The size in pixels of the surface that touch positions, UI layout and the screen settings refer
// to, per engine: 1920×1080 until set (headless), the window's size in the player.
class Display {
public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

} // namespace engine

/*
 * Translates SDL key codes to the engine's keys, first by runs of consecutive codes, then by a
 * table of single keys. A code found in neither gives None.
 */
#include "engine/window/KeyMap.hpp"

#include <SDL2/SDL_keycode.h>

namespace engine {

namespace {

// Both ends are included. KeyCode values from base onwards must be as consecutive as the SDL
// codes, since the key is computed and not looked up.
struct Range {
  SDL_Keycode first, last;
  KeyCode base;
};

// Letters, digits and function keys run in the same order on both sides.
constexpr Range kRanges[] = {
    {SDLK_a, SDLK_z, KeyCode::A},
    {SDLK_0, SDLK_9, KeyCode::Alpha0},
    {SDLK_F1, SDLK_F12, KeyCode::F1},
};

struct Single {
  SDL_Keycode sdl;
  KeyCode key;
};

// Searched from the top, so the first entry for a code wins.
constexpr Single kSingles[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
};

} // namespace

KeyCode KeyFromSdl(int sdlKey) {
  // SDLK_c lies 2 after SDLK_a, so it becomes the key 2 after KeyCode::A.
  for (const auto& range : kRanges)
    if (sdlKey >= range.first && sdlKey <= range.last)
      return static_cast<KeyCode>(static_cast<int>(range.base) + (sdlKey - range.first));
  for (const auto& single : kSingles)
    if (single.sdl == sdlKey) return single.key;
  return KeyCode::None;
}

} // namespace engine

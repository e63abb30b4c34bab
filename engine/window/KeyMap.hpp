#pragma once
#include "engine/input/KeyCode.hpp"

namespace engine {

// The engine's key for an SDL key code (SDL_Keycode); None for keys the engine does not name.
KeyCode KeyFromSdl(int sdlKey);

} // namespace engine

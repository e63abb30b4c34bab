#include "engine/window/Foreground.hpp"

#include "engine/core/Engine.hpp"

#include <SDL2/SDL.h>

namespace engine {

void Foreground::Handle(const SDL_WindowEvent& event) {
  switch (event.event) {
  case SDL_WINDOWEVENT_MINIMIZED:
    return Set(true, hidden_);
  case SDL_WINDOWEVENT_RESTORED:
  case SDL_WINDOWEVENT_MAXIMIZED:
    return Set(false, hidden_);
  case SDL_WINDOWEVENT_HIDDEN:
    return Set(minimised_, true);
  case SDL_WINDOWEVENT_SHOWN:
    return Set(minimised_, false);
  default:
    return;
  }
}

// A window both minimised and hidden is back only when neither holds any more; the notice goes
// out once for each change of state.
void Foreground::Set(bool minimised, bool hidden) {
  const bool wasInBackground = inBackground();
  minimised_ = minimised;
  hidden_ = hidden;
  if (inBackground() != wasInBackground) Engine::Current().ApplicationPause(inBackground());
}

} // namespace engine

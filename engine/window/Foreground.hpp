#pragma once

struct SDL_WindowEvent;

namespace engine {

// Whether the game is in the foreground, as the desktop window's events tell it. A minimised
// or hidden window sends it to the background, the way a phone sends an app there: the engine
// hears OnApplicationPause(true), and the player steps no frame, so no game time passes, until
// the window is back (restored, or maximised, and shown); then OnApplicationPause(false).
class Foreground {
public:
  // An SDL window event; those that neither minimise, hide nor bring back change nothing.
  void Handle(const SDL_WindowEvent& event);
  bool inBackground() const { return minimised_ || hidden_; }

private:
  void Set(bool minimised, bool hidden);

  bool minimised_ = false;
  bool hidden_ = false;
};

} // namespace engine

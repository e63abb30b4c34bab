#pragma once
#include "engine/core/Engine.hpp"
#include "engine/window/Foreground.hpp"

#include <map>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window with its OpenGL 3.3 core context. Each frame its events reach the engine:
// the mouse as touch 0 (a desktop has no touch screen; a real touch screen's fingers come as
// touches of their own), keys as the engine's key codes, resizes as the display size, focus
// as the application's focus notices, minimising and hiding as sending the game to the
// background (its pause notices), closing as a quit request.
class Window {
public:
  struct Options {
    std::string title = "Convoy";
    int width = 1280;
    int height = 720;
    bool hidden = false; // drawn off screen (tests, screenshots)
    bool vsync = false;
  };

  // nullptr, with the reason in `error`, when there is no display or no GL 3.3 context.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every waiting event to the running engine's input and application state.
  void PollEvents();
  // One SDL event, as PollEvents hands it on.
  void Handle(const SDL_Event& event);
  void SwapBuffers();

  // Minimised or hidden: the player steps no frame.
  bool inBackground() const { return foreground_.inBackground(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The finger the mouse plays; touch screen fingers take the numbers after it.
  static constexpr int kMouseFinger = 0;

private:
  Window(SDL_Window* window, void* context);
  void Resized(int width, int height);
  void Mouse(int kind, int x, int y);
  int Finger(long long sdlFinger);

  SDL_Window* window_;
  void* context_;
  int width_ = 0;
  int height_ = 0;
  bool mouseDown_ = false;
  Foreground foreground_;
  std::map<long long, int> fingers_; // SDL finger → engine finger, while down
};

} // namespace engine

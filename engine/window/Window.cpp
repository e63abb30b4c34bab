#include "engine/window/Window.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/window/KeyMap.hpp"

#include "engine/window/SdlLibrary.hpp"
#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <string>

namespace engine {

namespace {

void Feed(InputEvent::Kind kind, int id, Vector2 position) {
  InputEvent event;
  event.kind = kind;
  event.id = id;
  event.position = position;
  InputSystem::Current().Feed(event);
}

void FeedKey(InputEvent::Kind kind, const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  KeyCode code = KeyFromSdl(key.keysym.sym);
  if (code == KeyCode::None) return;
  InputEvent event;
  event.kind = kind;
  event.key = code;
  InputSystem::Current().Feed(event);
}

} // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  const SdlLibrary* library = SdlLibrary::Open(error);
  if (!library) return nullptr;
  const SdlLibrary& sdl = *library;
  // SDL's video driver, and the GL driver it loads, stay for the rest of the process once up:
  // a window opened again later (a test, a restart of the view) does not load them anew.
  if (!sdl.WasInit(SDL_INIT_VIDEO) && sdl.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = fmt::format("no display: {}", sdl.GetError());
    return nullptr;
  }
  // Without a display SDL may still come up with a driver that draws nowhere: no window then.
  std::string driver = sdl.GetCurrentVideoDriver() ? sdl.GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
    error = fmt::format("no display (video driver '{}')", driver);
    return nullptr;
  }
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The player reads clicks and taps itself; SDL must not double them.
  sdl.SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  sdl.SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window =
      sdl.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!window) {
    error = fmt::format("no window: {}", sdl.GetError());
    return nullptr;
  }
  SDL_GLContext context = sdl.GL_CreateContext(window);
  if (!context) {
    error = fmt::format("no OpenGL 3.3 core context: {}", sdl.GetError());
    sdl.DestroyWindow(window);
    return nullptr;
  }
  sdl.GL_SetSwapInterval(options.vsync ? 1 : 0);
  auto opened = std::unique_ptr<Window>(new Window(window, context));
  int w = 0, h = 0;
  sdl.GL_GetDrawableSize(window, &w, &h);
  opened->Resized(w, h);
  return opened;
}

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

Window::~Window() {
  const SdlLibrary& sdl = SdlLibrary::Opened();
  sdl.GL_DeleteContext(context_);
  sdl.DestroyWindow(window_);
}

void Window::PollEvents() {
  const SdlLibrary& sdl = SdlLibrary::Opened();
  SDL_Event event;
  while (sdl.PollEvent(&event))
    Handle(event);
}

void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT:
    Engine::Current().RequestQuit();
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int w = 0, h = 0;
      SdlLibrary::Opened().GL_GetDrawableSize(window_, &w, &h);
      Resized(w, h);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Engine::Current().ApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Engine::Current().ApplicationFocus(false);
      break;
    default:
      foreground_.Handle(event.window);
      break;
    }
    break;
  case SDL_KEYDOWN:
    FeedKey(InputEvent::Kind::KeyDown, event.key);
    break;
  case SDL_KEYUP:
    FeedKey(InputEvent::Kind::KeyUp, event.key);
    break;
  case SDL_MOUSEBUTTONDOWN:
    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
      Mouse(SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
    break;
  case SDL_MOUSEBUTTONUP:
    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
      Mouse(SDL_MOUSEBUTTONUP, event.button.x, event.button.y);
    break;
  case SDL_MOUSEMOTION:
    if (event.motion.which != SDL_TOUCH_MOUSEID)
      Mouse(SDL_MOUSEMOTION, event.motion.x, event.motion.y);
    break;
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    // Finger positions are fractions of the window, from its top-left corner.
    Vector2 at{event.tfinger.x * static_cast<float>(Display::Width()),
               (1 - event.tfinger.y) * static_cast<float>(Display::Height())};
    auto kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                             : InputEvent::Kind::TouchMove;
    Feed(kind, Finger(static_cast<long long>(event.tfinger.fingerId)), at);
    if (kind == InputEvent::Kind::TouchUp) fingers_.erase(event.tfinger.fingerId);
    break;
  }
  default:
    break;
  }
}

// SDL numbers fingers by device, some with ever larger numbers; the engine's fingers are the
// smallest numbers not in use after the mouse's 0, as a phone gives them out.
int Window::Finger(long long sdlFinger) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  int id = kMouseFinger + 1;
  while (std::ranges::any_of(fingers_, [&](const auto& entry) { return entry.second == id; }))
    ++id;
  fingers_[sdlFinger] = id;
  return id;
}

void Window::SwapBuffers() { SdlLibrary::Opened().GL_SwapWindow(window_); }

void Window::Resized(int width, int height) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  Display::SetSize(width, height);
}

// Mouse coordinates are window points from the top-left; the engine's are display pixels from
// the bottom-left, and the display may be set to a size other than the window's.
void Window::Mouse(int kind, int x, int y) {
  int w = 1, h = 1;
  SdlLibrary::Opened().GetWindowSize(window_, &w, &h);
  Vector2 at{static_cast<float>(x) / static_cast<float>(w) * static_cast<float>(Display::Width()),
             (1 - static_cast<float>(y) / static_cast<float>(h)) *
                 static_cast<float>(Display::Height())};
  if (kind == SDL_MOUSEBUTTONDOWN) {
    mouseDown_ = true;
    Feed(InputEvent::Kind::TouchDown, kMouseFinger, at);
  } else if (kind == SDL_MOUSEBUTTONUP && mouseDown_) {
    mouseDown_ = false;
    Feed(InputEvent::Kind::TouchUp, kMouseFinger, at);
  } else if (kind == SDL_MOUSEMOTION && mouseDown_) {
    Feed(InputEvent::Kind::TouchMove, kMouseFinger, at);
  }
}

} // namespace engine

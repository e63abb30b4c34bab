#pragma once
#include <SDL2/SDL.h>
#include <string>

namespace engine {

// The SDL calls of the desktop backend.
#define CONVOY_SDL_CALLS(X)                                                                        \
  X(WasInit)                                                                                       \
  X(InitSubSystem)                                                                                 \
  X(GetError)                                                                                      \
  X(GetCurrentVideoDriver)                                                                         \
  X(SetHint)                                                                                       \
  X(CreateWindow)                                                                                  \
  X(DestroyWindow)                                                                                 \
  X(GetWindowSize)                                                                                 \
  X(GL_SetAttribute)                                                                               \
  X(GL_CreateContext)                                                                              \
  X(GL_DeleteContext)                                                                              \
  X(GL_SetSwapInterval)                                                                            \
  X(GL_GetDrawableSize)                                                                            \
  X(GL_SwapWindow)                                                                                 \
  X(PollEvent)                                                                                     \
  X(WaitEventTimeout)                                                                              \
  X(OpenAudioDevice)                                                                               \
  X(PauseAudioDevice)                                                                              \
  X(CloseAudioDevice)

// SDL is opened with the first window, not with the program: a run without one (headless, every
// test of the game) never maps the display, sound and input libraries SDL brings, which cost a
// start more than the rest of the program's libraries together.
struct SdlLibrary {
#define CONVOY_SDL_ENTRY(name) decltype(&SDL_##name) name = nullptr;
  CONVOY_SDL_CALLS(CONVOY_SDL_ENTRY)
#undef CONVOY_SDL_ENTRY

  // The library, opened on the first call; nullptr, with the reason in `error`, when it cannot
  // be opened or lacks a call.
  static const SdlLibrary* Open(std::string& error);
  // The library once Open has given it (a window or sound device exists).
  static const SdlLibrary& Opened();
};

} // namespace engine

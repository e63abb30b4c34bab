/*
 * Opens SDL at run time and fills a table of function pointers from the header's list of calls.
 * This happens once, on first use through either accessor, and the outcome, good or bad, is kept
 * for later calls.
 */
#include "engine/window/SdlLibrary.hpp"

#include <dlfcn.h>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* kSoname = "libSDL2-2.0.so.0";

struct Loaded {
  SdlLibrary calls;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  // The handle is never closed, so the pointers taken from it stay valid until the program ends.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    loaded.error = fmt::format("no SDL: {}", dlerror());
    return loaded;
  }
#define CONVOY_SDL_RESOLVE(name)                                                                   \
  loaded.calls.name = reinterpret_cast<decltype(loaded.calls.name)>(dlsym(library, "SDL_" #name)); \
  if (!loaded.calls.name && loaded.error.empty())                                                  \
    loaded.error = fmt::format("{} has no SDL_{}", kSoname, #name);
  // The lookup goes on past a missing call; the error names the first one.
  CONVOY_SDL_CALLS(CONVOY_SDL_RESOLVE)
#undef CONVOY_SDL_RESOLVE
  return loaded;
}

const Loaded& Library() {
  static const Loaded loaded = Load();
  return loaded;
}

} // namespace

const SdlLibrary* SdlLibrary::Open(std::string& error) {
  const Loaded& loaded = Library();
  if (loaded.error.empty()) return &loaded.calls;
  error = loaded.error;
  return nullptr;
}

const SdlLibrary& SdlLibrary::Opened() {
  const Loaded& loaded = Library();
  if (!loaded.error.empty()) throw std::logic_error("SDL is used before it was opened");
  return loaded.calls;
}

} // namespace engine

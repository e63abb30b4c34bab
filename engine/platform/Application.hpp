#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Signal.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The running application as the game sees it: its version and identifier (assets/app.json),
// the addresses it was asked to open, its target frame rate, and the notices the operating
// system sends it. Pause and quit notices are the engine's own (Engine::ApplicationPause and
// ApplicationQuit raise them); the low-memory notice is raised with NotifyLowMemory.
class Application {
public:
  static std::string version();
  static std::string identifier();
  // Headless the address is only recorded; nothing is opened.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();

  // Frames per second the player aims for; -1 is the platform's default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Whether the game runs inside the engine's scene editor (never, unless set: tests).
  static bool isEditor();
  static void SetIsEditor(bool editor);

  // Asks the player to end after this frame.
  static void Quit();

  static Signal<>& lowMemory();
  static void NotifyLowMemory();
  static Signal<bool>& paused() { return Engine::Current().applicationPaused; }
  static Signal<>& quitting() { return Engine::Current().applicationQuitting; }
};

// The per-engine state behind Application.
class ApplicationState : public EngineSystem {
public:
  static ApplicationState& Current() { return Engine::Current().Module<ApplicationState>(); }

  struct Manifest {
    std::string version;
    std::string identifier;
  };
  // assets/app.json, read once; empty texts (and a logged error) when it cannot be read.
  const Manifest& manifest();

  std::vector<std::string> openedURLs;
  int targetFrameRate = -1;
  bool isEditor = false;
  Signal<> lowMemory;

private:
  std::optional<Manifest> manifest_;
};

} // namespace engine

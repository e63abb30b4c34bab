#pragma once
#include "engine/window/AudioDevice.hpp"
#include "engine/window/GlRenderer.hpp"
#include "engine/window/Screenshot.hpp"
#include "engine/window/Window.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The running engine on the desktop: its window, the renderer that draws each frame into it
// and, when a sound device opens, the audio output. Without a sound device the game runs
// silent on the null mixer.
class Desktop {
public:
  // nullptr, with the reason in `error`, when no window opens. Needs the engine it serves.
  static std::unique_ptr<Desktop> Open(const Window::Options& options, std::string& error);
  ~Desktop();

  Window& window() { return *window_; }
  bool hasAudio() const { return audio_ != nullptr; }

  // Before a frame: the window's events reach the engine.
  void PollEvents();
  // Minimised or hidden: no frame is to run.
  bool inBackground() const { return window_->inBackground(); }
  // Waits up to `milliseconds` for the window's next event, then hands on all that came (a
  // game in the background waits for its window to come back without spinning).
  void WaitForEvents(int milliseconds);
  // After a frame: what it drew goes on screen.
  void Show() { window_->SwapBuffers(); }
  // The frame drawn and not yet shown.
  FramePixels ReadFrame() const;
  bool SaveFrame(const std::filesystem::path& file, std::string& error) const;

private:
  Desktop() = default;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<AudioDevice> audio_;
};

} // namespace engine

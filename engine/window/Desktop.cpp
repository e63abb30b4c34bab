/*
 * Ties window, renderer and sound to the running engine. Open builds them in that order and
 * registers the last two as engine systems; the destructor takes them out again. PollEvents also
 * passes the window's size on, so the next frame is drawn to fit.
 */
#include "engine/window/Desktop.hpp"

#include "engine/core/Log.hpp"

#include "engine/window/SdlLibrary.hpp"
#include <fmt/format.h>

namespace engine {

std::unique_ptr<Desktop> Desktop::Open(const Window::Options& options, std::string& error) {
  auto desktop = std::unique_ptr<Desktop>(new Desktop());
  desktop->window_ = Window::Open(options, error);
  if (!desktop->window_) return nullptr;
  desktop->renderer_ = std::make_unique<GlRenderer>();
  Engine::Current().AddSystem(*desktop->renderer_);
  // A string of its own keeps a missing sound device out of `error`, since Open still succeeds.
  std::string audioError;
  desktop->audio_ = AudioDevice::Open(audioError);
  if (desktop->audio_)
    Engine::Current().AddSystem(*desktop->audio_);
  else
    Log::Warning(fmt::format("Playing without sound: {}", audioError));
  return desktop;
}

Desktop::~Desktop() {
  if (Engine* engine = Engine::TryCurrent()) {
    if (audio_) engine->RemoveSystem(*audio_);
    engine->RemoveSystem(*renderer_);
  }
}

void Desktop::PollEvents() {
  window_->PollEvents();
  renderer_->SetSurfaceSize(window_->width(), window_->height());
}

void Desktop::WaitForEvents(int milliseconds) {
  SDL_Event event;
  // The wait takes this event off SDL's queue, so PollEvents would not see it again.
  if (SdlLibrary::Opened().WaitEventTimeout(&event, milliseconds)) window_->Handle(event);
  PollEvents();
}

FramePixels Desktop::ReadFrame() const {
  return engine::ReadFrame(window_->width(), window_->height());
}

bool Desktop::SaveFrame(const std::filesystem::path& file, std::string& error) const {
  return WritePng(ReadFrame(), file, error);
}

} // namespace engine

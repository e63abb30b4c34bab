/*
 * Keeps the display size in a module of the running engine, so each engine has its own and every
 * call needs one running.
 */
#include "engine/core/Display.hpp"

#include "engine/core/Engine.hpp"

namespace engine {
namespace {
struct DisplayState : EngineSystem {
  int width = 1920;
  int height = 1080;
};
DisplayState& State() { return Engine::Current().Module<DisplayState>(); }
} // namespace

int Display::Width() { return State().width; }
int Display::Height() { return State().height; }
void Display::SetSize(int width, int height) {
  State().width = width;
  State().height = height;
}

} // namespace engine

/*
 * Keeps a running average of the unscaled frame time and draws it, with its reciprocal as the
 * rate, in a text label. Awake fixes the label's rectangle and style once, Update feeds the
 * average, and OnGUI reads it.
 */
#include "game/performance/FPSDisplay.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderState.hpp"

#include <cmath>
#include <fmt/format.h>

void FPSDisplay::Awake() {
  if (SetCustomFrames) engine::Application::SetTargetFrameRate(frameRate);
  // Integer arithmetic: a height of 1080 gives 21, so a fontSize of 3 becomes 63.
  const int height = engine::Screen::height() * 2 / 100;
  rect = {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(height)};
  style = {};
  style.alignment = fpsAnchor;
  style.fontSize = fontSize * height;
  style.normal.textColor = color;
}

void FPSDisplay::Start() {
  if (Instance) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

// Each frame closes a tenth of the gap: a jump from 0.016 to 0.026 shows first as 0.017.
void FPSDisplay::Update() { deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::FormatLabel(float deltaTime, float fps) {
  const double tenthsOfMs = std::round(static_cast<double>(deltaTime) * 10000.0);
  return fmt::format("{:.1f} ms ({:.0f} fps)", tenthsOfMs / 10.0, std::round(fps));
}

void FPSDisplay::OnGUI() {
  // Before the first measured frame there is no rate to show, only a division by zero.
  if (deltaTime <= 0) return;
  fps = 1.0f / deltaTime;
  engine::GUI::Label(rect, FormatLabel(deltaTime, fps), style);
}

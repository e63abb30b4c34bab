/*
 * Lays an invisible button over a screen corner and counts its presses. The press that completes
 * the count stores the log flag for later runs and also switches the engine log on for this one.
 */
#include "game/monetization/services/MonetizationDebugger.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/GUI.hpp"
#include "game/monetization/services/AdConstants.hpp"

namespace {

constexpr float Lifetime = 10; // seconds of game time
constexpr int PressesToEnable = 5;

} // namespace

MonetizationDebugger::MonetizationDebugger() {
  const auto screenWidth = static_cast<float>(engine::Display::Width());
  const auto screenHeight = static_cast<float>(engine::Display::Height());
  // On a 1000 by 500 screen this gives x 800, y 375, width 200 and height 125.
  bottomRight = {(1 - width) * screenWidth, (1 - height) * screenHeight, width * screenWidth,
                 height * screenHeight};
}

void MonetizationDebugger::Start() { engine::Destroy(gameObject(), Lifetime); }

void MonetizationDebugger::OnGUI() {
  engine::GUI::SetColor(transparent);
  if (!engine::GUI::Button(bottomRight, "Use Logs")) return;
  // The test is for equality, so a sixth press does nothing more.
  if (++logsCount != PressesToEnable) return;
  AdConstants::EnableLogs();
  engine::Log::SetEnabled(true);
}

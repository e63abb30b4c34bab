/*
 * Holds the loaded menu back until the bar is full; the bar measures time alone, not the progress
 * of the load.
 */
#include "game/frontend/GameInitializer.hpp"

#include "engine/core/Log.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/frontend/LoadingFill.hpp"

namespace {
constexpr float kBarSeconds = 5;
}

void GameInitializer::LoadMainMenu() {
  // load_ is not cleared after the load, so later calls on this object are refused as well.
  if (load_) {
    engine::Log::Warning("GameInitializer: the main menu is loading already");
    return;
  }
  LoadingPanel->SetActive(true);
  StartRoutine(LoadMenu());
}

engine::Routine GameInitializer::LoadMenu() {
  load_ = SceneHandler::LoadSceneAsync(AllScenes::MainMenu);
  load_->allowSceneActivation = false;
  LoadingFill fill(kBarSeconds);
  while (!fill.Full()) {
    fill.Advance();
    LoadingImg->fillAmount = fill.value();
    co_await engine::NextFrame();
  }
  load_->allowSceneActivation = true;
}

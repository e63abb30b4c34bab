#pragma once
#include "engine/core/Ref.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/UIManager.hpp"

// The gameplay scene's controller and in-game screens for the mission triggers. In a scene
// without them, using one throws engine::NullReferenceError, which the engine logs.
inline engine::Ref<GamePlayHandler> Gameplay() {
  return engine::Ref<GamePlayHandler>(GamePlayHandler::Instance());
}
inline engine::Ref<UIManager> Screens() { return engine::Ref<UIManager>(UIManager::Instance()); }

#include "game/levels/GamePlayHandler.hpp"

void GamePlayHandler::Awake() {
  if (!m_Instance) m_Instance = this;
}

#include "game/foundation/GameManager.hpp"

#include "engine/core/Objects.hpp"

void GameManager::Awake() {
  // Only a root object survives scene loads.
  transform().SetParent(nullptr);
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

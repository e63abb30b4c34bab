#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

// Lives for the whole run and carries the flag that tells the main menu it was reached by "Next"
// after a mode's last level. The first one created survives scene loads; later copies (its scene
// loaded again) remove themselves.
class GameManager : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<GameManager>& t) {
    t.Field("fromGameplayNextLevel", &GameManager::fromGameplayNextLevel);
  }

  static inline engine::Ref<GameManager> instance;
  bool fromGameplayNextLevel = false;

protected:
  void Awake() override;
};

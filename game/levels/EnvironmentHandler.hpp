#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <vector>

// The scenery one level hides.
class EnvPatch {
public:
  static void Describe(engine::TypeInfo<EnvPatch>& t) {
    t.Field("ObjsToDisable", &EnvPatch::ObjsToDisable);
  }

  void Disable();

private:
  std::vector<engine::Ref<engine::GameObject>> ObjsToDisable;
};

// Hides the scenery listed for the level being played, by the stored level index (also in the
// free mode, where that index is the stored level of the mode the yard selected).
class EnvironmentHandler : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<EnvironmentHandler>& t) {
    t.Field("LevelsEnv", &EnvironmentHandler::LevelsEnv);
  }

  std::vector<EnvPatch> LevelsEnv; // one entry per level index

protected:
  void Start() override;
};

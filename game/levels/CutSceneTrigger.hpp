#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"

#include <vector>

// Freezes the vehicle while a scene object plays a cut scene; the scene data calls
// ResumeAfterCutScene at its end (without that binding the vehicle stays frozen).
class CutSceneTrigger : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<CutSceneTrigger>& t) {
    t.Field("cutScene", &CutSceneTrigger::cutScene)
        .Field("cutSceneProps", &CutSceneTrigger::cutSceneProps)
        .Field("carNewPos", &CutSceneTrigger::carNewPos)
        .Method("ResumeAfterCutScene", &CutSceneTrigger::ResumeAfterCutScene);
  }

  void ResumeAfterCutScene();

  engine::Ref<engine::GameObject> cutScene;                   // plays its cut scene when shown
  std::vector<engine::Ref<engine::GameObject>> cutSceneProps; // hidden when it ends
  engine::Ref<engine::Transform> carNewPos;                   // where the vehicle is put, or none

protected:
  void OnTriggerEnter(engine::Collider& other) override;

private:
  void DisabelProps();

  bool cutScenePlayed = false;
};

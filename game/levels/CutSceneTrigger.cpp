/*
 * Stops the vehicle on its first entry, shows the cut scene and optionally moves the vehicle;
 * ResumeAfterCutScene undoes the freeze and hides the props.
 */
#include "game/levels/CutSceneTrigger.hpp"

#include "game/foundation/GameConstants.hpp"
#include "game/levels/LevelScene.hpp"

void CutSceneTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle) || cutScenePlayed) return;
  // Never reset, so driving through again does not replay it.
  cutScenePlayed = true;
  Gameplay()->StopVehicleForCuStScene();
  if (cutScene) cutScene->SetActive(true);
  if (carNewPos)
    other.transform().SetPositionAndRotation(carNewPos->position(), carNewPos->rotation());
}

void CutSceneTrigger::ResumeAfterCutScene() {
  if (cutScene) cutScene->SetActive(false);
  DisabelProps();
  Gameplay()->UnfreezeVehicleAndControls();
}

void CutSceneTrigger::DisabelProps() {
  for (auto& prop : cutSceneProps)
    if (prop) prop->SetActive(false);
}

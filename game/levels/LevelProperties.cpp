/*
 * Runs a level's jobs as a chain in which PlayOrRun links the stages: LoadJob leads to StartJob,
 * and PlayEndingCam to NextJob, which loads the following job or completes the level. A stage with
 * a timeline hands over once the timeline's duration has passed, one without hands over within the
 * same call. Progress lives in jobIndex and the active job's taskIndex, and the stages look the
 * job up again through ActiveJob instead of passing it on.
 */
#include "game/levels/LevelProperties.hpp"

#include "engine/core/GameObject.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/levels/UIManager.hpp"

namespace {

void SetControlsActive(bool value) {
  if (UIManager* screens = UIManager::Instance()) screens->SetActive_MobileControls(value);
}

void SetVehicleCam(bool value) {
  if (GamePlayHandler* handler = GamePlayHandler::Instance()) handler->SetActive_VehicleCam(value);
}

} // namespace

VehicleJobs* LevelProperties::ActiveJob() {
  // The bounds are tested before the subscript: with no jobs, 0 < 0 already fails and Jobs is
  // never read.
  bool present = jobIndex >= 0 && jobIndex < JobCount() && Jobs[static_cast<size_t>(jobIndex)];
  if (!missingJobs_.Check(present, *this)) return nullptr;
  return Jobs[static_cast<size_t>(jobIndex)].Get();
}

void LevelProperties::LoadJob() {
  VehicleJobs* job = ActiveJob();
  if (!job) return;
  PlayOrRun(job->StartTimeLine, &LevelProperties::StartJob);
}

void LevelProperties::PlayOrRun(engine::Ref<engine::TimelinePlayer> timeline,
                                void (LevelProperties::*next)()) {
  m_Playable = timeline;
  if (!m_Playable) return (this->*next)();
  // The routine finishes in a later frame, so the callback holds a Ref and tests it before calling
  // the member.
  StartRoutine(PlayTimeline([self = engine::Ref<LevelProperties>(this), next] {
    if (self) (self.Get()->*next)();
  }));
}

void LevelProperties::StartJob() {
  VehicleJobs* job = ActiveJob();
  if (!job) return;
  job->gameObject().SetActive(true);
  // The spawn comes before the snow, minimap and guide line, which all need the active vehicle.
  job->SpawnVehicle();
  SetVehicleCam(true);
  SetControlsActive(true);
  if (GamePlayHandler* handler = GamePlayHandler::Instance()) {
    handler->SetupSnowEffects();
    handler->UpdateMiniMapCameraAndArrow();
  }
  VehicleTask* task = job->ActiveTask();
  if (PathDrawer::instance && job->Vehicle && task && task->ParkingPt)
    PathDrawer::instance->UpdatePathTransforms(&job->Vehicle->transform(),
                                               &task->ParkingPt->transform());
  // Last, because it can freeze the vehicle and hide the controls that were switched on above.
  ShowObjective(*job);
}

// The flag lives on the level's copy, so a reload shows the objective again.
void LevelProperties::ShowObjective(VehicleJobs& job) {
  if (!ContainObjective || !DisplayObjectiveOnce) return;
  DisplayObjectiveOnce = false;
  if (job.Vehicle && job.Vehicle->rigid) job.Vehicle->rigid->SetIsKinematic(true);
  SetControlsActive(false);
  if (UIManager* screens = UIManager::Instance()) screens->ShowObjective(ObjectiveDescription);
}

void LevelProperties::PlayEndingCam() {
  VehicleJobs* job = ActiveJob();
  if (!job) return;
  job->gameObject().SetActive(false);
  if (job->Vehicle) job->Vehicle->gameObject().SetActive(false);
  PlayOrRun(job->EndingTimeLine, &LevelProperties::NextJob);
}

void LevelProperties::NextJob() {
  bool allJobsCompleted = false;
  LoadNextJob(allJobsCompleted);
}

// A further task only advances the index: nothing starts it, so levels give each job one task.
void LevelProperties::LoadNextJob(bool& allJobsCompleted) {
  allJobsCompleted = false;
  VehicleJobs* job = ActiveJob();
  // With one task, 0 < 0 fails and the job is over; with two, the first call only moves taskIndex
  // to 1.
  if (job && job->taskIndex < job->TaskCount() - 1) {
    ++job->taskIndex;
    return;
  }
  if (jobIndex < JobCount() - 1) {
    if (job) job->gameObject().SetActive(false);
    ++jobIndex;
    LoadJob();
    return;
  }
  allJobsCompleted = true;
  if (UIManager* screens = UIManager::Instance()) screens->LevelCompletePopup(0);
  SetVehicleCam(true);
}

void LevelProperties::ResetJobs() {
  for (auto& job : Jobs)
    if (job) job->gameObject().SetActive(false);
}

// The cut scene's own cameras take over; the chase camera and the controls come back with the
// next job's start, and the timeline is left to end by itself.
engine::Routine LevelProperties::PlayTimeline(std::function<void()> onComplete) {
  UIManager* screens = UIManager::Instance();
  if (screens && screens->ScreenFade) screens->ScreenFade->Out(1, true);
  SetVehicleCam(false);
  SetControlsActive(false);
  // PlayEndingCam has just switched this object off, and before an opening StartJob has not yet
  // switched it on.
  if (VehicleJobs* job = ActiveJob()) job->gameObject().SetActive(true);
  m_Playable->Play();
  co_await engine::Seconds(static_cast<float>(m_Playable->duration()));
  if (onComplete) onComplete();
}

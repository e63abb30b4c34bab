#pragma once
#include "engine/anim/TimelinePlayer.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/levels/VehicleJobs.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <functional>
#include <string>
#include <vector>

// A level template's component: its jobs in play order, run one after the other. A job starts
// (after its start cut scene, if any) by spawning its vehicle with the camera, controls, snow,
// minimap and guide line; the parking zone ends it, its ending cut scene plays and the next job
// follows; after the last one the complete panel opens.
class LevelProperties : public engine::Behaviour {
public:
  enum class WeatherCondition { Summer = 0, Winter = 1 };

  static void Describe(engine::TypeInfo<LevelProperties>& t) {
    t.Field("ContainObjective", &LevelProperties::ContainObjective)
        .Field("ObjectiveDescription", &LevelProperties::ObjectiveDescription)
        .Field("DisplayObjectiveOnce", &LevelProperties::DisplayObjectiveOnce)
        .Field("weatherCondition", &LevelProperties::weatherCondition)
        .Field("CoinsReward", &LevelProperties::CoinsReward)
        .Field("TankSpot", &LevelProperties::TankSpot)
        .Field("CommonObjects", &LevelProperties::CommonObjects)
        .Field("Jobs", &LevelProperties::Jobs);
  }

  // The job at jobIndex; nullptr (logged once) for a level without jobs.
  VehicleJobs* ActiveJob();
  void LoadJob();
  void LoadNextJob(bool& allJobsCompleted);
  void PlayEndingCam();
  void ResetJobs();
  int JobCount() const { return static_cast<int>(Jobs.size()); }
  int JobIndex() const { return jobIndex; }

  bool ContainObjective = false;
  WeatherCondition weatherCondition = WeatherCondition::Summer;
  int CoinsReward = 0; // read by nothing
  engine::Ref<engine::Transform> TankSpot;
  engine::Ref<engine::Transform> CommonObjects;

private:
  void StartJob();
  // Runs onComplete, once the timeline has played, only while this level still exists.
  void PlayOrRun(engine::Ref<engine::TimelinePlayer> timeline, void (LevelProperties::*next)());
  engine::Routine PlayTimeline(std::function<void()> onComplete);
  void ShowObjective(VehicleJobs& job);
  void NextJob();

  std::string ObjectiveDescription;
  bool DisplayObjectiveOnce = true;
  std::vector<engine::Ref<VehicleJobs>> Jobs;
  int jobIndex = 0;
  engine::Ref<engine::TimelinePlayer> m_Playable;
  MissingReference missingJobs_{"job (Jobs)"};
};

#pragma once
#include "engine/anim/TimelinePlayer.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/levels/LevelTypes.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <vector>

enum class JobType { Parking = 0, Loading = 1 };

// One task of a job: the point the guide line leads to.
struct VehicleTask {
  static void Describe(engine::TypeInfo<VehicleTask>& t) {
    t.Field("type", &VehicleTask::type).Field("ParkingPt", &VehicleTask::ParkingPt);
  }
  JobType type = JobType::Parking; // a label only
  engine::Ref<engine::GameObject> ParkingPt;
};

// One job of a level: the vehicle it spawns and where, its optional start and ending cut scenes,
// and its tasks. Its object holds the job's mission triggers and is shown while the job runs.
class VehicleJobs : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<VehicleJobs>& t) {
    t.Field("VehicleType", &VehicleJobs::VehicleType)
        .Field("VehicleTheme", &VehicleJobs::VehicleTheme)
        .Field("SpawnPoint", &VehicleJobs::SpawnPoint)
        .Field("StartTimeLine", &VehicleJobs::StartTimeLine)
        .Field("EndingTimeLine", &VehicleJobs::EndingTimeLine)
        .Field("SpawnDummies", &VehicleJobs::SpawnDummies)
        .Field("Tasks", &VehicleJobs::Tasks);
  }

  // The task at taskIndex; nullptr (logged once) for a job without tasks.
  VehicleTask* ActiveTask();
  // Copies the vehicle template of the job's type and theme onto the spawn point. Without a
  // template or a spawn point the job has no vehicle (logged once).
  void SpawnVehicle();
  // Advances to the next task when there is one; otherwise answers true.
  void LoadNextTask(bool& tasksCompleted);
  int TaskCount() const { return static_cast<int>(Tasks.size()); }

  ::VehicleType VehicleType = ::VehicleType::Jeep;
  ArmyTheme VehicleTheme = ArmyTheme::Green;
  engine::Ref<engine::Transform> SpawnPoint;
  engine::Ref<engine::TimelinePlayer> StartTimeLine;  // or none
  engine::Ref<engine::TimelinePlayer> EndingTimeLine; // or none
  int taskIndex = 0;
  engine::Ref<CarController> Vehicle; // none before the spawn

private:
  bool SpawnDummies = false;
  std::vector<VehicleTask> Tasks;
  MissingReference missingTemplate_{"vehicle template of the job's type and theme"};
  MissingReference missingSpawnPoint_{"spawn point (SpawnPoint)"};
  MissingReference missingTasks_{"task (Tasks)"};
  MissingReference missingDummies_{"dummy cargo (SpawnDummyVehicles)"};
};

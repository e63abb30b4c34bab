/*
 * Copies a job's vehicle from the gameplay controller's template and walks its task list with one
 * index, which ActiveTask reads and LoadNextTask advances.
 */
#include "game/levels/VehicleJobs.hpp"

#include "engine/core/Objects.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"

VehicleTask* VehicleJobs::ActiveTask() {
  if (!missingTasks_.Check(taskIndex >= 0 && taskIndex < TaskCount(), *this)) return nullptr;
  return &Tasks[static_cast<size_t>(taskIndex)];
}

void VehicleJobs::SpawnVehicle() {
  GamePlayHandler* handler = GamePlayHandler::Instance();
  engine::Ref<CarController> original =
      handler ? handler->GetVehicle(VehicleType, VehicleTheme) : nullptr;
  // Both checks come before the copy, so a failed one leaves Vehicle as it was.
  if (!missingTemplate_.Check(bool(original), *this)) return;
  if (!missingSpawnPoint_.Check(bool(SpawnPoint), *this)) return;
  engine::GameObject& copy =
      engine::Instantiate(original->gameObject(), SpawnPoint->position(), SpawnPoint->rotation());
  Vehicle = copy.GetComponent<CarController>();
  if (!SpawnDummies) return;
  auto* dummies = copy.GetComponent<SpawnDummyVehicles>();
  if (missingDummies_.Check(dummies != nullptr, *this)) dummies->Create();
}

void VehicleJobs::LoadNextTask(bool& tasksCompleted) {
  // With three tasks, indices 0 and 1 advance and 2 answers true unchanged; with none, 0 >= -1
  // answers true at once.
  tasksCompleted = taskIndex >= TaskCount() - 1;
  if (!tasksCompleted) ++taskIndex;
}

#pragma once
#include "engine/core/TypeRegistry.hpp"

// One level of a mode in the progress record: unlocked, completed, and its tasks (1 means the
// level has no separate tasks).
class LevelsData {
public:
  // The blank entry a stored text is read onto.
  LevelsData() = default;
  LevelsData(bool unlocked, int maxTasks) : IsUnlocked(unlocked), MaxTasks(maxTasks) {}

  static void Describe(engine::TypeInfo<LevelsData>& t) {
    t.Field("IsUnlocked", &LevelsData::IsUnlocked)
        .Field("IsCompleted", &LevelsData::IsCompleted)
        .Field("SelectedTask", &LevelsData::SelectedTask)
        .Field("CompletedTasks", &LevelsData::CompletedTasks)
        .Field("MaxTasks", &LevelsData::MaxTasks);
  }

  void Unlocked(bool value) { IsUnlocked = value; }
  bool ContainsTask() const { return MaxTasks > 1; }
  bool MoreTasksAvailable() const { return SelectedTask < MaxTasks; }
  bool IncreaseCompletedTask() const { return CompletedTasks < SelectedTask; }

  bool IsUnlocked = false;
  bool IsCompleted = false;
  int SelectedTask = 1;   // counted from 1
  int CompletedTasks = 0; // highest task number completed so far
  int MaxTasks = 1;
};

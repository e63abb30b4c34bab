#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/GameModes.hpp"
#include "game/foundation/LevelsData.hpp"

#include <algorithm>
#include <vector>

// One mode in the progress record: unlocked, completed, its levels and the selected one.
class ModesData {
public:
  // The blank entry a stored text is read onto.
  ModesData() = default;
  ModesData(GameModes mode, bool unlocked, std::vector<LevelsData> levels)
      : ModeType(mode), IsUnlocked(unlocked), MaxLevels(static_cast<int>(levels.size())),
        Levels(std::move(levels)) {}

  static void Describe(engine::TypeInfo<ModesData>& t) {
    t.Field("ModeType", &ModesData::ModeType)
        .Field("IsUnlocked", &ModesData::IsUnlocked)
        .Field("IsCompleted", &ModesData::IsCompleted)
        .Field("SelectedLevel", &ModesData::SelectedLevel)
        .Field("MaxLevels", &ModesData::MaxLevels)
        .Field("Levels", &ModesData::Levels);
  }

  // MaxLevels, bounded by the levels the entry holds: a stored text whose count disagrees with
  // its array never sends a caller past the array.
  int LevelCount() const { return std::min(MaxLevels, static_cast<int>(Levels.size())); }
  bool MoreLevelsAvailable() const { return SelectedLevel < LevelCount(); }
  bool IncreaseCompletedLevel() const { return CompletedLevels() < SelectedLevel; }

  GameModes ModeType = GameModes::Career;
  bool IsUnlocked = false;
  bool IsCompleted = false;
  int SelectedLevel = 1; // counted from 1
  int MaxLevels = 1;
  std::vector<LevelsData> Levels;

private:
  int CompletedLevels() const {
    return static_cast<int>(
        std::count_if(Levels.begin(), Levels.end(), [](auto& l) { return l.IsCompleted; }));
  }
};

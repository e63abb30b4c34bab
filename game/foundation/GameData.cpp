/*
 * Builds the default progress record and answers which mode, level and task are selected, then
 * moves that selection forward as levels are finished. Lookups go from SelectedMode to its entry
 * in m_Modes and from there to the entry's 1-based SelectedLevel; a failed step gives a null
 * pointer, which the logging variants also report under the caller's name. Completing a level and
 * selecting the next one are separate steps: completion judges the current selection, so it has to
 * run before the selection advances. Nothing here writes to the store.
 */
#include "game/foundation/GameData.hpp"

#include "engine/core/Log.hpp"
#include "game/foundation/SceneModeQuery.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <utility>

namespace {

constexpr int kDefaultLevelCount = 5;

std::vector<LevelsData> DefaultLevels() {
  // The resize only appends locked copies, so the unlocked first level stays in front.
  std::vector<LevelsData> levels{LevelsData(true, 1)};
  levels.resize(kDefaultLevelCount, LevelsData(false, 1));
  return levels;
}

// Deduces constness from the list, so one body serves both GetMode overloads. The result points
// into the vector and dangles once that reallocates.
template <class Modes> auto* FindMode(Modes& modes, GameModes wanted) {
  auto it = std::find_if(modes.begin(), modes.end(),
                         [wanted](const ModesData& m) { return m.ModeType == wanted; });
  return it == modes.end() ? nullptr : &*it;
}

} // namespace

GameData::GameData()
    : m_Modes{ModesData(GameModes::Career, true, DefaultLevels()),
              ModesData(GameModes::Snow, true, DefaultLevels()),
              ModesData(GameModes::Free, false, DefaultLevels())} {}

int GameData::SaturatingSum(int a, int b) {
  // Added in the wider type, since int overflow is undefined: 2147483647 + 1 is formed in full,
  // then clamped back to 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ModesData* GameData::GetMode(GameModes mode) { return FindMode(m_Modes, mode); }
const ModesData* GameData::GetMode(GameModes mode) const { return FindMode(m_Modes, mode); }

const LevelsData* GameData::ActiveLevel() const {
  const ModesData* mode = ActiveMode();
  if (!mode || mode->SelectedLevel < 1 ||
      mode->SelectedLevel > static_cast<int>(mode->Levels.size()))
    return nullptr;
  return &mode->Levels[static_cast<size_t>(mode->SelectedLevel - 1)];
}

LevelsData* GameData::ActiveLevel() {
  // Casting const away is legal because this overload only runs on a non-const record.
  return const_cast<LevelsData*>(std::as_const(*this).ActiveLevel());
}

const ModesData* GameData::ActiveModeOrLog(std::string_view caller) const {
  const ModesData* mode = ActiveMode();
  if (!mode)
    engine::Log::Error(fmt::format("GameData.{}: no entry for SelectedMode {}", caller,
                                   static_cast<int>(SelectedMode)));
  return mode;
}

const LevelsData* GameData::ActiveLevelOrLog(std::string_view caller) const {
  const ModesData* mode = ActiveModeOrLog(caller);
  if (!mode) return nullptr;
  const LevelsData* level = ActiveLevel();
  if (!level)
    engine::Log::Error(fmt::format("GameData.{}: mode {} has no level {} (it holds {})", caller,
                                   static_cast<int>(SelectedMode), mode->SelectedLevel,
                                   mode->Levels.size()));
  return level;
}

int GameData::LevelID() const {
  const LevelsData* level = ActiveLevelOrLog("LevelID");
  if (!level) return 0;
  // A level without separate tasks is indexed by its own number: level 3 gives 2. With three tasks
  // and task 2 selected, the result is 1, whichever level it is.
  if (level->MaxTasks <= 1) return ActiveMode()->SelectedLevel - 1;
  // Stored numbers may say anything: the task must lie among the level's tasks.
  if (level->SelectedTask < 1 || level->SelectedTask > level->MaxTasks) {
    engine::Log::Error(fmt::format("GameData.LevelID: level {} has no task {} (it has {})",
                                   ActiveMode()->SelectedLevel, level->SelectedTask,
                                   level->MaxTasks));
    return 0;
  }
  return level->SelectedTask - 1;
}

std::string GameData::LevelIDForEvent() const {
  const ModesData* mode = ActiveModeOrLog("LevelIDForEvent");
  // Keeps the 1-based number, unlike LevelID, and does not check it against the levels; without a
  // mode entry the text is "Level_0".
  return fmt::format("Level_{}", mode ? mode->SelectedLevel : 0);
}

std::string GameData::SeasonIDForEvent() const {
  // Widened, so a stored mode at the int limit does not overflow.
  const ModesData* mode = ActiveModeOrLog("SeasonIDForEvent");
  return fmt::format("Season_{}", mode ? static_cast<long long>(SelectedMode) + 1 : 0);
}

void GameData::ActiveLevelCompleted(bool& modeCompleted) {
  modeCompleted = false;
  // A level found here implies its mode was found too, so both dereferences below hold.
  if (!ActiveLevelOrLog("ActiveLevelCompleted")) return;
  ModesData& mode = *ActiveMode();
  LevelsData& level = *ActiveLevel();
  if (level.MaxTasks >= 2) {
    // Replaying an earlier task must not lower the record: with 3 completed, finishing task 1
    // leaves 3.
    level.CompletedTasks = std::max(level.CompletedTasks, level.SelectedTask);
    if (level.SelectedTask < level.MaxTasks) return; // the level is not finished yet
  }
  level.IsCompleted = true;
  if (mode.SelectedLevel >= mode.LevelCount()) {
    modeCompleted = true;
    mode.IsCompleted = true;
    return;
  }
  UnlockNextLevel(mode);
}

void GameData::UnlockNextLevel(ModesData& mode) {
  // The running scene's mode decides whether levels unlock, not the entry passed in. Completion is
  // already recorded by now, so returning early loses only the unlock.
  std::optional<int> sceneMode = SceneModeQuery::Current();
  if (!sceneMode) {
    engine::Log::Warning(fmt::format("GameData.ActiveLevelCompleted: the scene's mode is unknown "
                                     "(no gameplay controller), so level {} stays locked",
                                     mode.SelectedLevel + 1));
    return;
  }
  if (*sceneMode != SceneModeQuery::CareerMode && *sceneMode != SceneModeQuery::SnowMode) return;
  // The 1-based selection, used as a 0-based index, is the next level.
  mode.Levels[static_cast<size_t>(mode.SelectedLevel)].IsUnlocked = true;
}

void GameData::SelectNextLevel() {
  if (!ActiveModeOrLog("SelectNextLevel")) return;
  ModesData& mode = *ActiveMode();
  // A selection outside the levels has no tasks to step through, but still comes back inside.
  if (LevelsData* level = ActiveLevelOrLog("SelectNextLevel") ? ActiveLevel() : nullptr;
      level && level->MaxTasks >= 2) {
    if (level->SelectedTask < level->MaxTasks) {
      ++level->SelectedTask;
      return;
    }
    // Rewinds the level being left, so it starts from its first task when selected again.
    level->SelectedTask = 1;
  }
  // With five levels, 4 becomes 5 and 5 wraps to 1.
  mode.SelectedLevel = mode.SelectedLevel < mode.LevelCount() ? mode.SelectedLevel + 1 : 1;
}

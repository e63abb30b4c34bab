#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/DataBase.hpp"
#include "game/foundation/GameModes.hpp"
#include "game/foundation/ModesData.hpp"

#include <string>
#include <string_view>
#include <vector>

// The player's progress, once per run and stored as one JSON text under "GameData_PrefsKey":
// coins, the chosen mode, and per mode what is unlocked, completed and selected. Callers change
// its fields directly and call Save at their decision points.
class GameData : public DataManagementX::DataBase<GameData> {
public:
  static constexpr std::string_view kFullTypeName = "GameData";

  // The defaults: Career and Snow unlocked, Free locked, five one-task levels each with the
  // first one unlocked.
  GameData();

  static void Describe(engine::TypeInfo<GameData>& t) {
    t.Field("Coins", &GameData::Coins)
        .Field("SelectedMode", &GameData::SelectedMode)
        .Field("m_Modes", &GameData::m_Modes);
  }

  // The first entry of that mode; nullptr when there is none.
  ModesData* GetMode(GameModes mode);
  const ModesData* GetMode(GameModes mode) const;
  // The entry of SelectedMode; nullptr when there is none.
  ModesData* ActiveMode() { return GetMode(SelectedMode); }
  const ModesData* ActiveMode() const { return GetMode(SelectedMode); }
  // The selected level of the active mode; nullptr when the selection lies outside its levels.
  LevelsData* ActiveLevel();
  const LevelsData* ActiveLevel() const;
  // ActiveMode, or nullptr with an error line naming the caller that has to do without it.
  const ModesData* ActiveModeOrLog(std::string_view caller) const;

  // The 0-based index of the level template to play: the task for a level with tasks,
  // otherwise the level. 0 (with an error line) when nothing valid is selected.
  int LevelID() const;
  std::string LevelIDForEvent() const;
  // "Season_" and SelectedMode + 1; "Season_0" (with an error line) when the mode has no entry.
  std::string SeasonIDForEvent() const;

  // Records the completion of the active level or task; the caller saves.
  void ActiveLevelCompleted(bool& modeCompleted);
  // Advances to the next task, or to the next level (after the last one back to the first).
  void SelectNextLevel();

  // Adds to Coins, stopping at the largest int: a balance near the top must not wrap negative
  // and be saved so.
  void AddCoins(int coins) { Coins = SaturatingSum(Coins, coins); }
  // a + b, held to the range of int.
  static int SaturatingSum(int a, int b);

  int Coins = 0;
  GameModes SelectedMode = GameModes::Career;
  std::vector<ModesData> m_Modes;

private:
  const LevelsData* ActiveLevelOrLog(std::string_view caller) const;
  // Unlocks the level after the selected one when the scene's mode unlocks levels.
  static void UnlockNextLevel(ModesData& mode);
};

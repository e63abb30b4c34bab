// The progress rules on the record itself: which level is active, what completing a level or
// task changes, which level comes next, and how a selection outside the stored levels is met.
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "game/foundation/GameConstants.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::JsonRecord;
using engine::LogLevel;

// The query keeps its own copy of the mode, so it stays valid after this call returns. An empty
// mode stands for a scene without a gameplay controller.
SceneModeQuery::Query SceneOfMode(std::optional<int> mode) {
  return [mode] { return mode; };
}

class ProgressRules : public FoundationTest {
protected:
  // The base constructor removes any query first, so this one holds for the test unless the test
  // installs another.
  ProgressRules() { SceneModeQuery::Install(SceneOfMode(SceneModeQuery::CareerMode)); }

  // The active mode with `level` selected (1-based), its level given `maxTasks` tasks and task
  // `task` selected.
  ModesData& Select(int level, int maxTasks = 1, int task = 1) {
    // The level must lie within the stored levels, since it is used as an index without a check.
    // The returned reference points into `data`, so fetch it again after assigning a new record.
    ModesData& mode = *data.ActiveMode();
    mode.SelectedLevel = level;
    mode.Levels[static_cast<size_t>(level - 1)].MaxTasks = maxTasks;
    mode.Levels[static_cast<size_t>(level - 1)].SelectedTask = task;
    return mode;
  }
  bool Complete() {
    // Starts as false, so a call that gives up early without touching the flag reads as "mode not
    // completed".
    bool modeCompleted = false;
    data.ActiveLevelCompleted(modeCompleted);
    return modeCompleted;
  }

  GameData data;
};

TEST_F(ProgressRules, LevelIdFollowsTheTaskOfALevelWithTasksOtherwiseTheLevel) {
  struct Case {
    int level, maxTasks, task, levelId;
  };
  // Ids count from 0. Level 4 with a single task gives 4 - 1 = 3, but with three tasks and the
  // second selected the level no longer matters and the id is 2 - 1 = 1.
  for (Case c : {Case{1, 1, 1, 0}, Case{4, 1, 1, 3}, Case{4, 3, 2, 1}, Case{2, 3, 1, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << " task " << c.task << "/" << c.maxTasks);
    Select(c.level, c.maxTasks, c.task);
    EXPECT_EQ(data.LevelID(), c.levelId);
  }
}

TEST_F(ProgressRules, LevelIdOfAStoredTaskOutsideTheLevelsTasksIsLoggedAndZero) {
  // 0 and 4 lie just outside tasks 1 to 3. INT_MIN is there because subtracting 1 from it before
  // the range check would overflow.
  for (int task : {0, 4, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(task);
    Select(2, 3, task);
    engine::ScopedLogCapture log;
    EXPECT_EQ(data.LevelID(), 0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "LevelID"));
  }
}

TEST_F(ProgressRules, SeasonIdOfAStoredModeAtTheIntLimitsNeverOverflows) {
  // The season is the mode's value plus 1. For INT_MAX that is 2147483648, which an int cannot
  // hold, so the sum needs a wider type. The entry is given the same value so that the mode is
  // found at all.
  data.m_Modes[2].ModeType = static_cast<GameModes>(INT_MAX);
  data.SelectedMode = static_cast<GameModes>(INT_MAX);
  EXPECT_EQ(data.SeasonIDForEvent(), "Season_2147483648");
  data.SelectedMode = static_cast<GameModes>(INT_MIN);
  engine::ScopedLogCapture log;
  EXPECT_EQ(data.SeasonIDForEvent(), "Season_0") << "a mode without an entry, like LevelIDForEvent";
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(ProgressRules, EventNamesCarryTheSelectedLevelAndMode) {
  data.SelectedMode = GameModes::Snow;
  Select(4);
  EXPECT_EQ(data.LevelIDForEvent(), "Level_4");
  EXPECT_EQ(data.SeasonIDForEvent(), "Season_2");
  // GameConstants reads the shared record, not the fixture's `data`, so the level is selected
  // there separately.
  GameData::Instance().ActiveMode()->SelectedLevel = 3;
  EXPECT_EQ(GameConstants::levelID(), "Lvl 3");
}

TEST_F(ProgressRules, TasksCompleteTheirLevelOnlyWithTheLastTask) {
  ModesData& mode = Select(2, 3, 2);
  LevelsData& level = mode.Levels[1];
  // Copied after the selection, so comparing the two records as JSON shows that completing task 2
  // of 3 changes the completed count and nothing else.
  GameData expected = data;
  expected.ActiveLevel()->CompletedTasks = 2;
  EXPECT_FALSE(Complete());
  EXPECT_EQ(JsonRecord::Write(data), JsonRecord::Write(expected));

  // Playing an earlier task again must not lower the count from 2 to 1.
  level.SelectedTask = 1;
  Complete();
  EXPECT_EQ(level.CompletedTasks, 2);
  EXPECT_FALSE(level.IsCompleted);

  level.SelectedTask = 3;
  EXPECT_FALSE(Complete());
  EXPECT_EQ(level.CompletedTasks, 3);
  EXPECT_TRUE(level.IsCompleted);
  // Index 2 is level 3, the one after the level just finished.
  EXPECT_TRUE(mode.Levels[2].IsUnlocked);
}

TEST_F(ProgressRules, CompletingTheLastLevelCompletesTheModeAndUnlocksNothing) {
  // A new record has five levels, so level 5 has no successor to unlock.
  ModesData& mode = Select(5);
  GameData expected = data;
  expected.ActiveLevel()->IsCompleted = true;
  expected.ActiveMode()->IsCompleted = true;
  EXPECT_TRUE(Complete());
  EXPECT_EQ(JsonRecord::Write(data), JsonRecord::Write(expected));
  EXPECT_TRUE(mode.IsCompleted);
}

TEST_F(ProgressRules, CompletingALevelUnlocksTheNextOnlyInCareerAndSnowScenes) {
  struct Case {
    const char* scene;
    SceneModeQuery::Query query;
    bool unlocks;
    bool warns;
  };
  // The last two cases differ in where the answer is lost: a query that finds no mode, and no
  // query at all. Both still complete the level, but leave the next one locked and warn once.
  const Case cases[] = {
      {"Career", SceneOfMode(SceneModeQuery::CareerMode), true, false},
      {"Snow", SceneOfMode(SceneModeQuery::SnowMode), true, false},
      {"Free", SceneOfMode(SceneModeQuery::FreeMode), false, false},
      {"a scene without a gameplay controller", SceneOfMode(std::nullopt), false, true},
      {"no query installed", nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A fresh record for each case keeps a level unlocked by one case from passing the check in
    // the next.
    data = GameData();
    SceneModeQuery::Install(c.query);
    ModesData& mode = Select(2);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Complete());
    EXPECT_TRUE(mode.Levels[1].IsCompleted);
    EXPECT_EQ(mode.Levels[2].IsUnlocked, c.unlocks);
    EXPECT_FALSE(mode.Levels[3].IsUnlocked);
    EXPECT_FALSE(mode.IsCompleted);
    EXPECT_EQ(log->Count(LogLevel::Warning), c.warns ? 1u : 0u);
  }
}

TEST_F(ProgressRules, SelectNextLevelStepsThroughTasksThenLevelsAndWrapsAfterTheLast) {
  struct Case {
    int level, maxTasks, task;
    int nextLevel, nextTask;
  };
  // Level 2 with three tasks goes from task 1 to task 2 and stays on the level. From task 3 it
  // moves to level 3. Level 5 wraps to level 1.
  const Case cases[] = {
      {5, 1, 1, 1, 1}, {2, 1, 1, 3, 1}, {2, 3, 1, 2, 2}, {2, 3, 3, 3, 1}, {5, 3, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << " task " << c.task << "/" << c.maxTasks);
    data = GameData();
    ModesData& mode = Select(c.level, c.maxTasks, c.task);
    data.SelectNextLevel();
    EXPECT_EQ(mode.SelectedLevel, c.nextLevel);
    // This looks at the level that was left, not the new one: its task goes back to 1, so a later
    // visit starts from its beginning.
    EXPECT_EQ(mode.Levels[static_cast<size_t>(c.level - 1)].SelectedTask, c.nextTask);
  }
}

TEST_F(ProgressRules, ASelectedModeWithoutAnEntryIsLoggedAndChangesNothing) {
  data.m_Modes.resize(1); // Career only
  data.SelectedMode = GameModes::Snow;
  const std::string before = JsonRecord::Write(data);
  engine::ScopedLogCapture log;
  EXPECT_EQ(data.ActiveMode(), nullptr);
  EXPECT_EQ(data.ActiveLevel(), nullptr);
  EXPECT_EQ(data.LevelID(), 0);
  EXPECT_EQ(data.LevelIDForEvent(), "Level_0");
  EXPECT_FALSE(Complete());
  data.SelectNextLevel();
  EXPECT_EQ(JsonRecord::Write(data), before);
  // Six calls give four errors, so the count also guards against logging the same missing entry
  // more than intended.
  EXPECT_EQ(log->Count(LogLevel::Error), 4u);

  // Makes this broken record the shared one, because GameConstants reads only that.
  GameData::Override_Data(data);
  EXPECT_EQ(GameConstants::levelID(), "Lvl 0");
}

TEST_F(ProgressRules, ALevelSelectionOutsideTheLevelsIsLoggedAndNextLevelBringsItBack) {
  // The nearest values outside levels 1 to 5, one on each side. Both must lead to level 1, not
  // just the one past the end.
  for (int outside : {0, 6}) {
    SCOPED_TRACE(outside);
    data = GameData();
    ModesData& mode = *data.ActiveMode();
    mode.SelectedLevel = outside;
    const std::string before = JsonRecord::Write(data);
    engine::ScopedLogCapture log;
    EXPECT_EQ(data.ActiveLevel(), nullptr);
    EXPECT_EQ(data.LevelID(), 0);
    EXPECT_FALSE(Complete());
    EXPECT_EQ(JsonRecord::Write(data), before);
    data.SelectNextLevel();
    EXPECT_EQ(mode.SelectedLevel, 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 3u);
  }
}

TEST_F(ProgressRules, AMaxLevelsBeyondTheStoredLevelsIsBoundedByThem) {
  ModesData& mode = Select(5);
  // Trusting the 9 would make level 5 look like a middle level, and unlocking the next would reach
  // past the five stored ones.
  mode.MaxLevels = 9;
  EXPECT_FALSE(mode.MoreLevelsAvailable());
  EXPECT_TRUE(Complete());
  EXPECT_TRUE(mode.IsCompleted);
  data.SelectNextLevel();
  EXPECT_EQ(mode.SelectedLevel, 1);
}

} // namespace

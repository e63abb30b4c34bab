// The progress record as the settings store holds it: its key, its exact text, its log lines,
// and what happens to a text the record cannot take.
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Prefs;

// Spelled out here, not taken from the game code, so that a changed key, under which stored
// progress would no longer be found, fails these tests.
const std::string kKey = "GameData_PrefsKey";
// What the game stores on a device that never stored progress.
const std::string kDefaultText =
    R"({"Coins":0,"SelectedMode":0,"m_Modes":[{"ModeType":0,"IsUnlocked":true,"IsCompleted":false,"SelectedLevel":1,"MaxLevels":5,"Levels":[{"IsUnlocked":true,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1}]},{"ModeType":1,"IsUnlocked":true,"IsCompleted":false,"SelectedLevel":1,"MaxLevels":5,"Levels":[{"IsUnlocked":true,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1}]},{"ModeType":2,"IsUnlocked":false,"IsCompleted":false,"SelectedLevel":1,"MaxLevels":5,"Levels":[{"IsUnlocked":true,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1},{"IsUnlocked":false,"IsCompleted":false,"SelectedTask":1,"CompletedTasks":0,"MaxTasks":1}]}]})";

// Keeps only the texts, in the order logged, so a test can compare the whole log and also catch an
// extra line.
std::vector<std::string> Messages(const engine::CaptureLogSink& sink) {
  std::vector<std::string> out;
  for (auto& line : sink.Lines())
    out.push_back(line.message);
  return out;
}

class StoredProgress : public FoundationTest {};

TEST_F(StoredProgress, FirstReadWithoutKeyLogsNotFoundAndStoresTheDefaultText) {
  // Guards the long literal itself against an accidental edit before anything is compared with it.
  ASSERT_EQ(kDefaultText.size(), 1676u);
  engine::ScopedLogCapture log;
  // Called for its side effect: the first access finds no key, builds the defaults and stores them
  // at once.
  GameData::Instance();
  EXPECT_EQ(Prefs::GetString(kKey), kDefaultText);
  EXPECT_EQ(Messages(*log),
            (std::vector<std::string>{"GameData_PrefsKey ------ Not Found!",
                                      "GameData_PrefsKey ------ Saved \n\n " + kDefaultText}));
}

TEST_F(StoredProgress, SavedRecordLoadsBackEqualAndKeepsAShorterLevelList) {
  GameData& data = GameData::Instance();
  data.Coins = 1234;
  data.SelectedMode = GameModes::Snow;
  data.GetMode(GameModes::Free)->IsUnlocked = true;
  ModesData& snow = *data.GetMode(GameModes::Snow);
  snow.IsCompleted = true;
  // Levels are counted from 1, so selected level 3 is Levels[2]. ActiveLevel must return that
  // entry after loading, with its 3 tasks and task 2 selected.
  snow.SelectedLevel = 3;
  // Shorter than the default five levels. A load that merged the text into a default list, or
  // padded it, would bring the removed levels back.
  snow.Levels.resize(3);
  snow.MaxLevels = 3;
  snow.Levels[2] = LevelsData(true, 3);
  snow.Levels[2].IsCompleted = true;
  snow.Levels[2].SelectedTask = 2;
  snow.Levels[2].CompletedTasks = 1;
  GameData::Save();
  // Written before the reset, because `data` refers to the instance that the reset gives up.
  const std::string saved = engine::JsonRecord::Write(data);

  // Forgets only the record in memory; the settings store keeps its text, so the next access has
  // to read it back.
  GameData::ResetForTests();
  engine::ScopedLogCapture log;
  GameData& loaded = GameData::Instance();
  EXPECT_EQ(engine::JsonRecord::Write(loaded), saved);
  EXPECT_EQ(loaded.Coins, 1234);
  EXPECT_EQ(loaded.SelectedMode, GameModes::Snow);
  EXPECT_EQ(loaded.ActiveMode()->MaxLevels, 3);
  EXPECT_EQ(loaded.ActiveMode()->Levels.size(), 3u);
  EXPECT_EQ(loaded.ActiveLevel()->MaxTasks, 3);
  EXPECT_EQ(loaded.ActiveLevel()->SelectedTask, 2);
  EXPECT_EQ(Messages(*log),
            std::vector<std::string>{"GameData_PrefsKey ------ Loaded \n\n " + saved});
}

TEST_F(StoredProgress, SaveReachesTheFileOnlyWithTheStoresOwnSave) {
  engine::test::TempFolder folder;
  // Imitates a restart of the game: the store is reopened from the same file and the record
  // forgotten, so only what reached the file is left.
  auto restart = [&] {
    Prefs::Reset();
    Prefs::Install(engine::PrefsStore::Open(folder / "prefs.db"));
    GameData::ResetForTests();
  };
  restart();
  GameData::Instance().Coins = 50;
  GameData::Save();
  restart();
  // Must be checked before the next Instance call, which would store the default text and so
  // create the key.
  EXPECT_FALSE(Prefs::HasKey(kKey));

  GameData::Instance().Coins = 70;
  GameData::Save();
  // GameData::Save only puts the text into the store in memory. This call writes the store to its
  // file, which is why 70 survives the restart and 50 did not.
  ASSERT_TRUE(Prefs::Save());
  restart();
  EXPECT_EQ(GameData::Instance().Coins, 70);
}

TEST_F(StoredProgress, OverrideDataReplacesTheRecordAndStoresIt) {
  GameData other;
  other.Coins = 9;
  GameData::Override_Data(other);
  EXPECT_EQ(GameData::Instance().Coins, 9);
  // No GameData::Save comes before this check: overriding stores the new record by itself.
  EXPECT_EQ(Prefs::GetString(kKey), engine::JsonRecord::Write(other));
}

TEST_F(StoredProgress, TopLevelMembersMissingFromTheTextKeepTheirDefaults) {
  Prefs::SetString(kKey, R"({"Coins":7})");
  engine::ScopedLogCapture log;
  EXPECT_EQ(GameData::Instance().Coins, 7);
  GameData defaults;
  // Comparing the written texts covers every stored member of the modes and their levels in one
  // step.
  EXPECT_EQ(engine::JsonRecord::Write(GameData::Instance().m_Modes),
            engine::JsonRecord::Write(defaults.m_Modes));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(StoredProgress, UnreadableTextLoadsTheDefaultsAndStaysStoredUntilTheNextSave) {
  std::string levelWithoutMaxTasks = kDefaultText;
  // Removes the 13 characters of the first match only, so a single level of the first mode lacks
  // the member. Unlike a missing top-level member, that is enough to reject the whole text.
  levelWithoutMaxTasks.erase(levelWithoutMaxTasks.find(R"(,"MaxTasks":1)"), 13);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", R"({"Coins":)"},
      {"not an object", "[1,2]"},
      {"a member of the wrong type", R"({"Coins":"many"})"},
      {"a mode entry without its levels", R"({"m_Modes":[{"ModeType":0,"IsUnlocked":true}]})"},
      {"a level entry without MaxTasks", levelWithoutMaxTasks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the record loaded by the previous case would still be in memory, and the new
    // text would never be read.
    ResetProcessState();
    Prefs::SetString(kKey, c.text);
    engine::ScopedLogCapture log;
    EXPECT_EQ(engine::JsonRecord::Write(GameData::Instance()), kDefaultText);
    ASSERT_EQ(log->Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, kKey));
    // Loading reports one error and works with the defaults but does not overwrite the stored
    // text. Only the explicit save below replaces it.
    EXPECT_EQ(Prefs::GetString(kKey), c.text);
    GameData::Save();
    EXPECT_EQ(Prefs::GetString(kKey), kDefaultText);
  }
}

} // namespace

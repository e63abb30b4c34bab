/*
 * Runs the player program through the shell and judges it by its exit status, its printed text and
 * the files it leaves in a data folder. Run adds the fixture's folder to the arguments, RunRaw
 * leaves that option to the caller, and both end in RunPrinting, which starts the process. Tests
 * that need an earlier state write prefs.db before the run, and read it back only once the process
 * has ended.
 */
#include "engine/platform/PrefsStore.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Player : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir =
        fs::temp_directory_path() /
        ("convoy-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed is 0 unless gtest shuffles, so a later session can get the same path; what an
    // interrupted one left there must not leak in.
    fs::remove_all(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }

  int Run(const std::string& arguments) {
    return RunRaw(arguments + " --data-dir '" + dataDir.string() + "'");
  }
  // What the player printed is kept in `output`.
  int RunRaw(const std::string& arguments) {
    // The shell opens the redirection target before it starts the player, so the folder has to
    // exist by then.
    fs::create_directories(dataDir);
    return RunPrinting(arguments, dataDir / "printed.txt", output);
  }
  // Touches nothing of the fixture, so runs can go side by side.
  static int RunPrinting(const std::string& arguments, const fs::path& printed,
                         std::string& output) {
    std::string command =
        std::string(CONVOY_PLAYER) + " " + arguments + " >'" + printed.string() + "' 2>&1";
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256, and the macro turns it back into 1.
    const int status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(printed);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return status;
  }

  // A missing log reads as an empty string, so a search for expected text fails the test without
  // throwing.
  std::string LogText() const {
    std::ifstream in(dataDir / "player.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dataDir;
  std::string output;
};

TEST_F(Player, HeadlessRunStopsAfterTheFrameLimitAndSavesIntoTheDataFolder) {
  ASSERT_EQ(Run("--headless --frames 30"), 0);
  EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
  std::string log = LogText();
  EXPECT_NE(log.find("convoy: 30 frames, scene 'Splash', settings saved"), std::string::npos)
      << log;
}

TEST_F(Player, BadArgumentsAreRefusedWithAnError) {
  EXPECT_NE(Run("--frames zero"), 0);
  EXPECT_NE(Run("--no-such-flag"), 0);
  EXPECT_NE(Run("--network 5:satellite"), 0);
}

TEST_F(Player, ACountThatIsNotAPositiveIntegerIsRefusedSayingSo) {
  // The values cover a sign, zero, a word, a fraction, digits with a tail, and a number too large
  // for 64 bits.
  for (const char* option : {"--frames", "--window-width", "--window-height"})
    for (const char* value : {"-5", "0", "ten", "2.5", "12abc", "99999999999999999999"}) {
      SCOPED_TRACE(testing::Message() << option << " " << value);
      EXPECT_NE(Run(std::string("--headless ") + option + " " + value), 0);
      EXPECT_NE(output.find("must be a positive integer"), std::string::npos) << output;
      // This is the largest signed 64-bit value: an oversized count must not be reported as the
      // limit it was clamped to.
      EXPECT_EQ(output.find("9223372036854775807"), std::string::npos) << output;
      EXPECT_LT(output.size(), 300u) << output;
    }
  // The same options with good values pass, so the refusals above come from the values.
  EXPECT_EQ(Run("--headless --frames 2 --window-width 640 --window-height 480"), 0) << output;
}

TEST_F(Player, AnEmptyDataFolderIsRefusedRatherThanReplacedByTheHomeFolder) {
  // Run would append a second --data-dir after the empty one.
  EXPECT_NE(RunRaw("--headless --frames 1 --data-dir ''"), 0);
}

TEST_F(Player, WhatTheStoreHeldBeforeARunReadsBackAfterIt) {
  fs::create_directories(dataDir);
  {
    auto store = engine::PrefsStore::Open(dataDir / "prefs.db");
    store->SetInt("kept across runs", 7);
    ASSERT_TRUE(store->Save());
  }
  ASSERT_EQ(Run("--headless --frames 3"), 0);
  EXPECT_EQ(engine::PrefsStore::Open(dataDir / "prefs.db")->GetInt("kept across runs"), 7);
}

TEST_F(Player, WhenTheStoreCannotBeOpenedTheRunSaysSoAndExitsNonZero) {
  fs::create_directories(dataDir / "prefs.db"); // a folder where the file should be
  EXPECT_NE(Run("--headless --frames 3"), 0);
  std::string log = LogText();
  EXPECT_NE(log.find("settings NOT saved"), std::string::npos) << log;
  // An empty log would pass this check too; the one above rules that out. "settings NOT saved"
  // does not contain this text.
  EXPECT_EQ(log.find("settings saved"), std::string::npos) << log;
}

TEST_F(Player, ADamagedStoreIsKeptAsideAndTheRunSavesIntoAFreshOne) {
  fs::create_directories(dataDir);
  // The temporary stream closes at the end of the statement, so all 4096 bytes are on disk before
  // the player starts.
  std::ofstream(dataDir / "prefs.db") << std::string(4096, 'x');
  EXPECT_EQ(Run("--headless --frames 3"), 0);
  EXPECT_EQ(fs::file_size(dataDir / "prefs.db.damaged"), 4096u);
  EXPECT_NE(LogText().find("settings saved"), std::string::npos);
}

// A first run after the policy was accepted gathers consent while the frames race through the
// seconds; on the game's clock every run answers alike, however the machine runs their threads.
TEST_F(Player, FirstRunsFourAtATimeStoreTheSameConsentAndTheSameJournal) {
  constexpr int Runs = 20;
  constexpr int AtATime = 4;
  auto folder = [&](int run) { return dataDir / ("run" + std::to_string(run)); };
  for (int run = 0; run < Runs; ++run) {
    fs::create_directories(folder(run));
    auto store = engine::PrefsStore::Open(folder(run) / "prefs.db");
    store->SetInt("PrivacyPolicy", 1);
    ASSERT_TRUE(store->Save());
  }
  std::vector<std::thread> lanes;
  // Lane 1 takes runs 1, 5, 9, 13 and 17, so no two threads write the same element and no lock is
  // needed; -1 marks a run without a result.
  std::vector<int> exits(Runs, -1);
  for (int lane = 0; lane < AtATime; ++lane)
    lanes.emplace_back([&, lane] {
      std::string printed;
      for (int run = lane; run < Runs; run += AtATime)
        exits[run] =
            RunPrinting("--headless --frames 600 --data-dir '" + folder(run).string() + "'",
                        folder(run) / "printed.txt", printed);
    });
  for (auto& lane : lanes)
    lane.join();

  struct Outcome {
    std::vector<int> consent;
    std::string journal;
    bool operator==(const Outcome&) const = default;
  };
  auto outcome = [&](int run) {
    auto store = engine::PrefsStore::Open(folder(run) / "prefs.db");
    Outcome seen;
    for (const char* key : {"UMP_initializeAds", "UMP_isPersonalized", "UMP_isEurArea"})
      seen.consent.push_back(store->GetInt(key, -1));
    std::ifstream in(folder(run) / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    seen.journal = text.str();
    return seen;
  };
  const Outcome first = outcome(0);
  // The -1 entries are GetInt's fallback: those two keys must be absent, which a stored 0 would
  // not satisfy.
  EXPECT_EQ(first.consent, (std::vector<int>{1, -1, -1})) << "gathered outside the EEA in time";
  // Without this, runs that all left an empty journal would count as alike.
  EXPECT_NE(first.journal.find("TrackThirdPartySharing"), std::string::npos) << first.journal;
  for (int run = 0; run < Runs; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(exits[run], 0);
    const Outcome seen = outcome(run);
    EXPECT_EQ(seen.consent, first.consent);
    EXPECT_EQ(seen.journal, first.journal);
  }
}

} // namespace

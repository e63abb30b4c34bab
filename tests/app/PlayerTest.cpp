#include "engine/platform/PrefsStore.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Player : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir =
        fs::temp_directory_path() /
        ("convoy-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }

  int Run(const std::string& arguments) {
    return RunRaw(arguments + " --data-dir '" + dataDir.string() + "'");
  }
  // What the player printed is kept in `output`.
  int RunRaw(const std::string& arguments) {
    fs::create_directories(dataDir);
    const fs::path printed = dataDir / "printed.txt";
    std::string command =
        std::string(CONVOY_PLAYER) + " " + arguments + " >'" + printed.string() + "' 2>&1";
    const int status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(printed);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return status;
  }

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
  for (const char* option : {"--frames", "--window-width", "--window-height"})
    for (const char* value : {"-5", "0", "ten", "2.5", "12abc", "99999999999999999999"}) {
      SCOPED_TRACE(testing::Message() << option << " " << value);
      EXPECT_NE(Run(std::string("--headless ") + option + " " + value), 0);
      EXPECT_NE(output.find("must be a positive integer"), std::string::npos) << output;
      EXPECT_EQ(output.find("9223372036854775807"), std::string::npos) << output;
      EXPECT_LT(output.size(), 300u) << output;
    }
  EXPECT_EQ(Run("--headless --frames 2 --window-width 640 --window-height 480"), 0) << output;
}

TEST_F(Player, AnEmptyDataFolderIsRefusedRatherThanReplacedByTheHomeFolder) {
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
  EXPECT_EQ(log.find("settings saved"), std::string::npos) << log;
}

TEST_F(Player, ADamagedStoreIsKeptAsideAndTheRunSavesIntoAFreshOne) {
  fs::create_directories(dataDir);
  std::ofstream(dataDir / "prefs.db") << std::string(4096, 'x');
  EXPECT_EQ(Run("--headless --frames 3"), 0);
  EXPECT_EQ(fs::file_size(dataDir / "prefs.db.damaged"), 4096u);
  EXPECT_NE(LogText().find("settings saved"), std::string::npos);
}

} // namespace

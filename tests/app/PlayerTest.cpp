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
    std::string command = std::string(CONVOY_PLAYER) + " " + arguments + " --data-dir '" +
                          dataDir.string() + "' >/dev/null 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
  }

  std::string LogText() const {
    std::ifstream in(dataDir / "player.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dataDir;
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

} // namespace

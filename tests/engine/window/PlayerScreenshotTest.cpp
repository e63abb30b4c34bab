#include "tests/engine/window/XDisplay.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <stb/stb_image.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// The player as a user starts it: a window on the display, a frame limit and a screenshot.
class PlayerScreenshot : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string(CONVOY_PLAYER).empty()) GTEST_SKIP() << "the build has no player";
    if (auto why = EnsureXDisplay(); !why.empty()) GTEST_SKIP() << "no X display: " << why;
    dir = fs::temp_directory_path() /
          ("convoy-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& arguments) {
    // Under the address sanitizer the player leaks only what libdbus keeps.
    std::string command = "LSAN_OPTIONS=suppressions='" CONVOY_TEST_SOURCE_DIR "/lsan.supp' " +
                          std::string(CONVOY_PLAYER) +
                          " --assets '" CONVOY_TEST_DATA_DIR "/window' --data-dir '" +
                          (dir / "data").string() + "' " + arguments + " >'" +
                          (dir / "player.out").string() + "' 2>&1";
    const int status = WEXITSTATUS(std::system(command.c_str()));
    // What the player said is the only clue to an unexpected exit (a sanitizer report, say).
    if (status != 0) std::cerr << std::ifstream(dir / "player.out").rdbuf();
    return status;
  }

  fs::path dir;
};

TEST_F(PlayerScreenshot, LastFrameIsWrittenAsPngOfTheWindowSize) {
  auto shot = dir / "drive.png";
  ASSERT_EQ(
      Run("--frames 5 --window-width 160 --window-height 90 --screenshot '" + shot.string() + "'"),
      0);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 90);
  std::set<int> colours;
  for (int i = 0; i < width * height; ++i)
    colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 10u);
}

TEST_F(PlayerScreenshot, ScreenshotWithoutAFrameLimitOrHeadlessIsRefused) {
  EXPECT_EQ(Run("--screenshot '" + (dir / "a.png").string() + "'"), 2);
  EXPECT_EQ(Run("--headless --frames 3 --screenshot '" + (dir / "b.png").string() + "'"), 2);
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_FALSE(fs::exists(dir / "b.png"));
}

} // namespace

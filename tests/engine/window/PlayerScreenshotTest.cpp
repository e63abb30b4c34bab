#include "tests/engine/window/XDisplay.hpp"

#include "engine/core/JsonRecord.hpp"
#include "engine/platform/PrefsDatabase.hpp"
#include "game/foundation/GameData.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>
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

  int Run(const std::string& arguments, const fs::path& assets = CONVOY_TEST_DATA_DIR "/window") {
    // Under the address sanitizer the player leaks only what libdbus keeps.
    std::string command = "LSAN_OPTIONS=suppressions='" CONVOY_TEST_SOURCE_DIR "/lsan.supp' " +
                          std::string(CONVOY_PLAYER) + " --assets '" + assets.string() +
                          "' --data-dir '" + (dir / "data").string() + "' " + arguments + " >'" +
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

TEST_F(PlayerScreenshot, AScreenshotThatCannotBeWrittenIsAnErrorAndAFailedRun) {
  // The game's own start, whose advert kit switches the log off.
  auto shot = dir / "no-such-folder" / "splash.png";
  EXPECT_EQ(
      Run("--frames 5 --window-width 160 --window-height 90 --screenshot '" + shot.string() + "'",
          CONVOY_ASSETS_DIR),
      1);
  std::stringstream printed;
  printed << std::ifstream(dir / "player.out").rdbuf();
  EXPECT_NE(printed.str().find("[error] convoy: no screenshot: cannot write " + shot.string()),
            std::string::npos)
      << printed.str();
  EXPECT_FALSE(fs::exists(shot));
}

// The game's own assets with `scene` first in the build list, so that the player starts in it,
// and a progress record that picks a mode and its level; `vehicle` is the yard's stored pick.
fs::path DrivingAssets(const fs::path& dir, const std::string& scene, GameModes mode, int level,
                       int vehicle = 0) {
  fs::path assets = dir / "assets";
  fs::create_directories(assets);
  for (const auto& entry : fs::directory_iterator(CONVOY_ASSETS_DIR))
    if (entry.path().filename() != "build.json")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  std::ofstream(assets / "build.json") << R"({"scenes": [")" << scene << R"(", "MainMenu"]})";
  GameData progress;
  progress.SelectedMode = mode;
  progress.ActiveMode()->SelectedLevel = level;
  fs::create_directories(dir / "data");
  engine::PrefsBatch batch;
  batch.changes.emplace_back("GameData_PrefsKey", engine::JsonRecord::Write(progress));
  batch.changes.emplace_back("VehicleselCount", vehicle);
  engine::PrefsDatabase::Open(dir / "data" / "prefs.db")->Commit(batch);
  return assets;
}

// The fourth snow level: it has no objective panel, so its first job drives at once, with the
// guide line ahead of the (green) prisoner truck.
fs::path DrivingAssets(const fs::path& dir) {
  return DrivingAssets(dir, "GamePlay", GameModes::Snow, 4);
}

struct Rgb {
  int r, g, b;
};

// Whether a lit surface shows this colour: any brightness, the same proportions.
bool Shows(Rgb pixel, const std::array<float, 3>& colour) {
  if (pixel.g < 20) return false;
  auto ratio = [&](int channel, float expected) {
    return std::abs(static_cast<float>(channel) / static_cast<float>(pixel.g) -
                    expected / colour[1]) < 0.12f;
  };
  return ratio(pixel.r, colour[0]) && ratio(pixel.b, colour[2]);
}

TEST_F(PlayerScreenshot, DrivingFrameShowsTheVehicleInItsColourAndTheGuideLine) {
  auto shot = dir / "drive.png";
  ASSERT_EQ(
      Run("--frames 60 --window-width 320 --window-height 180 --screenshot '" + shot.string() + "'",
          DrivingAssets(dir)),
      0);
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(data, nullptr);
  auto at = [&](int x, int y) {
    const unsigned char* p = data + (y * width + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  // The camera looks at the vehicle from behind and above: the middle of the lower half of the
  // frame is its body, in the material "VehicleBody_Green" (0.29, 0.36, 0.2).
  int body = 0;
  for (int y = height / 2; y < height * 3 / 4; ++y)
    body += Shows(at(width / 2, y), {0.29f, 0.36f, 0.2f});
  EXPECT_GT(body, height / 6);
  // The guide line (cyan) runs ahead of it, up the middle of the frame.
  int guide = 0;
  for (int y = height / 8; y < height / 2; ++y)
    for (int x = width / 3; x < width * 2 / 3; ++x) {
      Rgb p = at(x, y);
      guide += p.r < 90 && p.g > 150 && p.b > 200;
    }
  stbi_image_free(data);
  EXPECT_GT(guide, 40);
}

// A free level with a winter vehicle shows the snow: flakes, whiter than the snowy ground, fall
// across the whole view, in front of the vehicle and to both sides of it, not from one point.
TEST_F(PlayerScreenshot, SnowFallsAcrossTheWholeViewOfAWinterFreeLevel) {
  auto shot = dir / "snow.png";
  ASSERT_EQ(Run("--frames 330 --window-width 640 --window-height 360 --screenshot '" +
                    shot.string() + "'",
                DrivingAssets(dir, "FreeMode", GameModes::Free, 1, 6)),
            0);
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(data, nullptr);
  // Below the middle of the frame, on the road left of the vehicle, on the vehicle and on the
  // road right of it: the ground is a pale blue grey and the vehicle green, so only a flake is
  // white there.
  std::array<int, 3> flakes{};
  for (int y = height / 2; y < height * 5 / 6; ++y)
    for (int x = width / 4; x < width * 3 / 4; ++x) {
      const unsigned char* p = data + (y * width + x) * 3;
      flakes[static_cast<size_t>((x - width / 4) * 3 / (width / 2))] +=
          p[0] > 250 && p[1] > 250 && p[2] > 250;
    }
  stbi_image_free(data);
  for (int part : flakes)
    EXPECT_GT(part, 20);
}

} // namespace

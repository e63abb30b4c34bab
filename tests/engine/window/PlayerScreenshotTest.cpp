#include "tests/engine/window/XDisplay.hpp"

#include "engine/core/Fields.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/platform/PrefsDatabase.hpp"
#include "game/foundation/GameData.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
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

// The game's own assets with `sceneName` first in the build list, so that the player starts in
// it, and a progress record that picks a mode and its level; `vehicle` is the yard's stored
// pick. `open` names objects of the scene to show from its start, as a screen of the game shows
// them.
fs::path GameAssets(const fs::path& dir, const std::string& sceneName, GameModes mode, int level,
                    int vehicle, const std::set<std::string>& open) {
  fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  for (const auto& entry : fs::directory_iterator(CONVOY_ASSETS_DIR))
    if (entry.path().filename() != "build.json" && entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(CONVOY_ASSETS_DIR) / "scenes"))
    if (entry.path().filename() != sceneName + ".scene.json")
      fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
  engine::Json scene = engine::Json::parse(
      std::ifstream(fs::path(CONVOY_ASSETS_DIR) / "scenes" / (sceneName + ".scene.json")));
  std::function<void(engine::Json&)> show = [&](engine::Json& object) {
    if (open.count(object.value("name", ""))) object["active"] = true;
    if (object.contains("children"))
      for (engine::Json& child : object["children"])
        show(child);
  };
  for (engine::Json& object : scene["objects"])
    show(object);
  std::ofstream(assets / "scenes" / (sceneName + ".scene.json")) << scene.dump();
  std::ofstream(assets / "build.json") << R"({"scenes": [")" << sceneName << R"(", "MainMenu"]})";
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

// The GamePlay scene on a level of a mode: by default the fourth snow level, which has no
// objective panel, so its first job drives at once, with the guide line ahead of the (green)
// prisoner truck.
fs::path DrivingAssets(const fs::path& dir, GameModes mode = GameModes::Snow, int level = 4,
                       const std::set<std::string>& open = {}) {
  return GameAssets(dir, "GamePlay", mode, level, 0, open);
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

TEST_F(PlayerScreenshot, DrivingFrameShowsTheVehicleInItsColourTheGuideLineAndTheMinimapArrow) {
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
  // The minimap, top right (x 0.77-0.98, y 0.14-0.44 from the top), looks down on the vehicle
  // from its centre: in the middle of it the arrow over the roof shows, in the material "Marker"
  // (1, 0.85, 0.1), where a view from inside the vehicle would see nothing of it.
  int arrow = 0;
  for (int y = height * 23 / 100; y < height * 35 / 100; ++y)
    for (int x = width * 83 / 100; x < width * 92 / 100; ++x) {
      Rgb p = at(x, y);
      arrow += p.r > 200 && p.g > 150 && p.b < 80;
    }
  stbi_image_free(data);
  EXPECT_GT(guide, 40);
  EXPECT_GE(arrow, 3);
}

// A screen's rectangle in pixels from the top-left corner of a frame.
struct Box {
  float x, y, width, height;
};

// Where an object of the GamePlay scene lies on a screen of this size, read from the scene as
// its canvas lays it out (the reference resolution kept whole on screen).
Box PlaceOf(const std::string& name, int width, int height) {
  engine::Json scene = engine::Json::parse(
      std::ifstream(fs::path(CONVOY_ASSETS_DIR) / "scenes" / "GamePlay.scene.json"));
  const float unit = std::min(width / 1920.0f, height / 1080.0f);
  std::optional<Box> found;
  // Boxes here are bottom-up, as the layout has them.
  std::function<void(const engine::Json&, Box)> walk = [&](const engine::Json& object, Box box) {
    for (const engine::Json& c : object.value("components", engine::Json::array())) {
      if (c.value("type", "") != "RectTransform") continue;
      const engine::Json& f = c["fields"];
      auto v = [&](const char* key, int i) { return f[key][i].get<float>(); };
      float x0 = box.x + v("anchorMin", 0) * box.width, x1 = box.x + v("anchorMax", 0) * box.width;
      float y0 = box.y + v("anchorMin", 1) * box.height;
      float y1 = box.y + v("anchorMax", 1) * box.height;
      float w = x1 - x0 + v("sizeDelta", 0) * unit, h = y1 - y0 + v("sizeDelta", 1) * unit;
      float px = x0 + (x1 - x0) * v("pivot", 0) + v("anchoredPosition", 0) * unit;
      float py = y0 + (y1 - y0) * v("pivot", 1) + v("anchoredPosition", 1) * unit;
      box = {px - w * v("pivot", 0), py - h * v("pivot", 1), w, h};
    }
    if (object.value("name", "") == name) found = box;
    for (const engine::Json& child : object.value("children", engine::Json::array()))
      walk(child, box);
  };
  for (const engine::Json& object : scene["objects"])
    walk(object, {0, 0, static_cast<float>(width), static_cast<float>(height)});
  EXPECT_TRUE(found) << name;
  Box b = found.value_or(Box{0, 0, 0, 0});
  return {b.x, height - b.y - b.height, b.width, b.height};
}

struct PanelCase {
  const char* what;
  GameModes mode;
  int level;
  const char* open;   // shown from the start; empty where the level opens it itself
  const char* panel;  // the panel's object
  const char* button; // a button on it with a label
  int width, height;
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.what; }

class PanelScreenshot : public PlayerScreenshot, public ::testing::WithParamInterface<PanelCase> {};

// A frame of a panel as a player sees it: its title in gold, its button's label light on the
// button, and nothing blank: no part of the panel, as large as two fifths of it each way, is
// of one colour.
TEST_P(PanelScreenshot, PanelShowsItsTitleItsButtonsLabelAndNoBlankArea) {
  const PanelCase& c = GetParam();
  auto shot = dir / "panel.png";
  std::set<std::string> open;
  if (*c.open) open.insert(c.open);
  ASSERT_EQ(Run(fmt::format("--frames 40 --window-width {} --window-height {} --screenshot '{}'",
                            c.width, c.height, shot.string()),
                DrivingAssets(dir, c.mode, c.level, open)),
            0);
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(width, c.width);
  auto at = [&](int x, int y) {
    const unsigned char* p = data + (y * width + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  auto count = [&](Box b, auto&& test) {
    int n = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); ++y)
      for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); ++x)
        n += test(at(x, y));
    return n;
  };
  Box panel = PlaceOf(c.panel, width, height);
  Box button = PlaceOf(c.button, width, height);
  auto light = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 180; };
  auto gold = [](Rgb p) { return p.r > 200 && p.g > 140 && p.g < 225 && p.b < 110; };
  auto olive = [](Rgb p) { return p.g > p.r && p.g > p.b + 20 && p.g < 170; };

  // The title, in the top fifth of the panel
  Box title{panel.x, panel.y, panel.width, panel.height / 5};
  EXPECT_GT(count(title, gold), title.width * title.height / 100) << c.what << ": no title";
  // The button's label: light strokes on the olive face, covering part of it, not all
  Box face{button.x + button.width * 0.1f, button.y + button.height * 0.2f, button.width * 0.8f,
           button.height * 0.6f};
  float area = face.width * face.height;
  int strokes = count(face, light);
  EXPECT_GT(strokes, area * 0.02f) << c.what << ": no label on " << c.button;
  EXPECT_LT(strokes, area * 0.4f) << c.what << ": " << c.button << " is a light block";
  EXPECT_GT(count(face, olive), area * 0.4f) << c.what << ": " << c.button << " has no face";
  // The frame is as thin as its sprite draws it (6 of 64 units) at any screen size: the sliced
  // corners take their share of the texture, however many pixels it has a unit.
  const float unit = std::min(width / 1920.0f, height / 1080.0f);
  auto sand = [](Rgb p) { return p.r > 180 && p.g > 160 && p.b > 90 && p.b < 170; };
  int edge = count(
      Box{std::ceil(panel.x), std::floor(panel.y + panel.height / 2), panel.width / 4, 1}, sand);
  EXPECT_GT(edge, 0) << c.what << ": no frame";
  EXPECT_LT(edge, 10 * unit + 2) << c.what << ": the frame is thicker than drawn";
  // No blank area: every window of two fifths of the panel's size shows two colours at least
  const float w = std::floor(panel.width * 0.4f), h = std::floor(panel.height * 0.4f);
  std::optional<Box> blank;
  for (int i = 0; i <= 10 && !blank; ++i)
    for (int j = 0; j <= 10 && !blank; ++j) {
      Box window{std::floor(panel.x + (panel.width - w) * i / 10),
                 std::floor(panel.y + (panel.height - h) * j / 10), w, h};
      Rgb first = at(static_cast<int>(window.x), static_cast<int>(window.y));
      auto differs = [&](Rgb p) {
        return std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 24;
      };
      if (count(window, differs) == 0) blank = window;
    }
  EXPECT_FALSE(blank) << c.what << ": a blank area at " << blank->x << "," << blank->y;
  stbi_image_free(data);
}

// clang-format off
const PanelCase kPanels[] = {
    {"objective 16:9", GameModes::Career, 1, "", "ObjectivePanel", "ObjectiveStart", 1280, 720},
    {"objective 4:3", GameModes::Career, 1, "", "ObjectivePanel", "ObjectiveStart", 1024, 768},
    {"pause 16:9", GameModes::Snow, 4, "PausePanel", "PausePanel", "Resume", 1280, 720},
    {"pause 4:3", GameModes::Snow, 4, "PausePanel", "PausePanel", "Resume", 1024, 768},
    {"complete 16:9", GameModes::Snow, 4, "LevelCompletePanel", "LevelCompletePanel", "Next", 1280, 720},
    {"complete 4:3", GameModes::Snow, 4, "LevelCompletePanel", "LevelCompletePanel", "Next", 1024, 768},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(GamePlay, PanelScreenshot, ::testing::ValuesIn(kPanels),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A free level with a winter vehicle (the yard's last, the missile truck) shows the snow: flakes,
// whiter than the snowy ground, fall across the whole view, in front of the vehicle and to both
// sides of it, not from one point.
TEST_F(PlayerScreenshot, SnowFallsAcrossTheWholeViewOfAWinterFreeLevel) {
  auto shot = dir / "snow.png";
  ASSERT_EQ(Run("--frames 330 --window-width 640 --window-height 360 --screenshot '" +
                    shot.string() + "'",
                GameAssets(dir, "FreeMode", GameModes::Free, 1, 5, {})),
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

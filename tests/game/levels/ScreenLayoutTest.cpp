// The screens of every scene as data: each drawn image has a look, each text stands out from
// what is drawn behind it, and at the screen shapes of phones and desktops each button lies
// wholly on screen, clear of the buttons shown with it, and large enough for a finger.
#include "engine/core/Display.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneBuilder.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Json;
using engine::Rect;

const std::string kAssets = CONVOY_ASSETS_DIR;

// Every file with a canvas: the scenes of the build list, the test scene and the prompt that
// shows over the complete panel.
const char* const kScreens[] = {"scenes/Splash.scene.json",
                                "scenes/MainMenu.scene.json",
                                "scenes/FreeModeSelction.scene.json",
                                "scenes/GamePlay.scene.json",
                                "scenes/FreeMode.scene.json",
                                "scenes/TestAds.scene.json",
                                "templates/monetization/RatingPrompt.json"};

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{1024, 768}, {1280, 720}, {2340, 1080}};
constexpr float kFinger = 56; // about 9 mm at 160 dpi

// Components a player presses, beside the UI's own button.
const std::set<std::string> kPressed = {"Button", "MobileControls.TouchAxis",
                                        "MobileControls.TouchButton", "TouchJoystick"};
const std::set<std::string> kLayoutTypes = {"RectTransform", "Canvas", "Image", "Text",
                                            "CanvasGroup"};

Json ReadJson(const std::string& path) {
  std::ifstream in(kAssets + "/" + path);
  EXPECT_TRUE(in) << path;
  return in ? Json::parse(in) : Json();
}

// The layout of an object without its behaviour: only the UI components that place and draw it,
// and a bare button on everything a player presses.
Json LayoutOnly(const Json& object) {
  Json copy = object;
  // A panel that pops in from nothing is checked as it stands once open.
  if (copy.value("scale", Json::array({1, 1, 1})) == Json::array({0, 0, 0})) copy.erase("scale");
  Json components = Json::array();
  bool pressed = false;
  for (const Json& c : object.value("components", Json::array())) {
    std::string type = c.value("type", "");
    if (kLayoutTypes.count(type)) components.push_back(c);
    pressed = pressed || kPressed.count(type);
  }
  if (pressed) components.push_back({{"type", "Button"}});
  copy["components"] = components;
  if (object.contains("children")) {
    copy["children"] = Json::array();
    for (const Json& child : object["children"])
      copy["children"].push_back(LayoutOnly(child));
  }
  return copy;
}

// A screen file built without running anything, each object with the path from its root.
class Screen {
public:
  explicit Screen(const std::string& file) {
    engine::RegisterUiTypes();
    Json data = ReadJson(file);
    Json roots = Json::array();
    for (const Json& object : data.contains("objects") ? data["objects"] : Json{data["object"]})
      roots.push_back(LayoutOnly(object));
    for (GameObject* root :
         engine::SceneBuilder::Build(roots, &world_.scenes().ActiveSceneOrCreate(), nullptr, file))
      Walk(*root, {});
  }

  // In drawing order: a parent before its children, children in order.
  std::vector<std::vector<GameObject*>> paths;

private:
  void Walk(GameObject& object, std::vector<GameObject*> path) {
    path.push_back(&object);
    paths.push_back(path);
    for (engine::Transform* child : object.transform().children())
      Walk(child->gameObject(), path);
  }
  TestWorld world_;
};

// The objects hidden in the data on a path: a screen opens by showing one of them.
std::vector<GameObject*> HiddenOn(const std::vector<GameObject*>& path) {
  std::vector<GameObject*> hidden;
  for (GameObject* object : path)
    if (!object->activeSelf()) hidden.push_back(object);
  return hidden;
}

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.5f; // rectangles that only touch do not overlap
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
         a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

bool Covers(const Rect& outer, const Rect& inner) {
  constexpr float kEdge = 0.5f;
  return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge &&
         inner.x + inner.width <= outer.x + outer.width + kEdge &&
         inner.y + inner.height <= outer.y + outer.height + kEdge;
}

// --- Looks -------------------------------------------------------------------------------------

// What a sprite looks like in its middle, where labels sit: the mean colour and coverage of the
// middle half of its texture.
Color MiddleOf(const std::string& sprite) {
  static std::map<std::string, Color> known;
  if (auto it = known.find(sprite); it != known.end()) return it->second;
  std::string texture = sprite;
  if (std::filesystem::exists(kAssets + "/sprites/" + sprite + ".sprite.json"))
    texture = ReadJson("sprites/" + sprite + ".sprite.json").value("texture", sprite);
  int w = 0, h = 0, channels = 0;
  std::string path = kAssets + "/textures/" + texture + ".png";
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  EXPECT_NE(pixels, nullptr) << path;
  if (!pixels) return known[sprite] = Color{0, 0, 0, 0};
  double sum[4] = {0, 0, 0, 0};
  int count = 0;
  for (int y = h / 4; y < h * 3 / 4; ++y)
    for (int x = w / 4; x < w * 3 / 4; ++x, ++count) {
      const unsigned char* p = pixels + (y * w + x) * 4;
      double a = p[3] / 255.0;
      for (int i = 0; i < 3; ++i)
        sum[i] += p[i] / 255.0 * a;
      sum[3] += a;
    }
  stbi_image_free(pixels);
  double a = sum[3] / std::max(count, 1);
  auto channel = [&](int i) { return static_cast<float>(sum[3] > 0 ? sum[i] / sum[3] : 0); };
  return known[sprite] = Color{channel(0), channel(1), channel(2), static_cast<float>(a)};
}

Color LookOf(const engine::Image& image) {
  if (image.sprite.empty()) return image.color;
  Color middle = MiddleOf(image.sprite);
  return Color{middle.r * image.color.r, middle.g * image.color.g, middle.b * image.color.b,
               middle.a * image.color.a};
}

Color Over(const Color& top, const Color& under) {
  auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
  return Color{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const Color& c) {
  auto linear = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const Color& a, const Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Name(const std::vector<GameObject*>& path) {
  std::string name;
  for (GameObject* object : path)
    name += (name.empty() ? "" : "/") + object->name();
  return name;
}

// Shown together with the object on `path`: every object hidden in the data above `other` is on
// `path` too, so opening the screen of one shows the other.
bool ShownWith(const std::vector<GameObject*>& other, const std::vector<GameObject*>& path) {
  for (GameObject* hidden : HiddenOn(other))
    if (std::find(path.begin(), path.end(), hidden) == path.end()) return false;
  return true;
}

class ScreenData : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenData, EveryImageHasALookAndEveryTextStandsOutFromWhatIsBehindIt) {
  Screen screen(GetParam());
  engine::Display::SetSize(1280, 720);
  int texts = 0;
  for (size_t i = 0; i < screen.paths.size(); ++i) {
    const auto& path = screen.paths[i];
    GameObject& object = *path.back();
    if (auto* image = object.GetComponent<engine::Image>()) {
      // An image left white and unshaped is a blank rectangle; a hit area says so by a clear
      // colour.
      bool white = image->color == Color(1, 1, 1, 1);
      EXPECT_TRUE(!image->sprite.empty() || !white)
          << Name(path) << " has neither a sprite nor a colour";
    }
    auto* text = object.GetComponent<engine::Text>();
    if (!text) continue;
    ++texts;
    Rect at = object.GetComponent<engine::RectTransform>()->ScreenRect();
    float cx = at.x + at.width / 2, cy = at.y + at.height / 2;
    // The images drawn before the text under its middle, nearest first, until one is opaque.
    std::vector<Color> behind;
    for (size_t j = i; j-- > 0 && (behind.empty() || behind.back().a < 1);) {
      const auto& other = screen.paths[j];
      auto* image = other.back()->GetComponent<engine::Image>();
      if (!image || other.front() != path.front() || !ShownWith(other, path)) continue;
      Rect r = other.back()->GetComponent<engine::RectTransform>()->ScreenRect();
      if (cx < r.x || cx > r.x + r.width || cy < r.y || cy > r.y + r.height) continue;
      Color look = LookOf(*image);
      if (look.a > 0.01f) behind.push_back(look);
    }
    ASSERT_FALSE(behind.empty()) << Name(path) << ": no image behind the text";
    ASSERT_GE(behind.back().a, 0.99f) << Name(path) << ": the text lies over the world";
    Color ground = behind.back();
    for (auto it = behind.rbegin() + 1; it != behind.rend(); ++it)
      ground = Over(*it, ground);
    Color ink = Over(text->color, ground);
    EXPECT_GE(Contrast(ink, ground), 3.0) << Name(path) << " \"" << text->text << "\"";
  }
  EXPECT_GT(texts, 0);
}

TEST_P(ScreenData, ButtonsLieOnScreenApartAndLargeEnoughAndTextsOnScreenAtEveryScreenShape) {
  Screen screen(GetParam());
  struct Pressed {
    const std::vector<GameObject*>* path;
    GameObject* screen; // the outermost object hidden above it: null where always shown
    bool modal;         // that screen covers the whole screen, hiding what is always shown
  };
  for (ScreenSize size : kSizes) {
    engine::Display::SetSize(size.width, size.height);
    Rect whole{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    std::vector<Pressed> pressed;
    for (const auto& path : screen.paths) {
      // A label cut by the screen's edge cannot be read whole.
      if (path.back()->GetComponent<engine::Text>()) {
        Rect r = path.back()->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Covers(whole, r))
            << Name(path) << " leaves the screen at " << size.width << "x" << size.height;
      }
      if (!path.back()->GetComponent<engine::Button>()) continue;
      auto hidden = HiddenOn(path);
      GameObject* opens = hidden.empty() ? nullptr : hidden.front();
      bool modal = opens && opens->GetComponent<engine::Image>() &&
                   Covers(opens->GetComponent<engine::RectTransform>()->ScreenRect(), whole);
      pressed.push_back({&path, opens, modal});
    }
    ASSERT_FALSE(pressed.empty());
    for (size_t a = 0; a < pressed.size(); ++a) {
      const auto& path = *pressed[a].path;
      Rect r = path.back()->GetComponent<engine::RectTransform>()->ScreenRect();
      std::string where = fmt::format("{} at {}x{}", Name(path), size.width, size.height);
      EXPECT_TRUE(Covers(whole, r)) << where << " leaves the screen: " << r.x << "," << r.y << " "
                                    << r.width << "x" << r.height;
      EXPECT_GE(std::min(r.width, r.height), kFinger - 0.5f) << where << " is too small";
      for (size_t b = a + 1; b < pressed.size(); ++b) {
        const auto& other = *pressed[b].path;
        bool together = pressed[a].screen == pressed[b].screen ||
                        (!pressed[a].screen && !pressed[b].modal) ||
                        (!pressed[b].screen && !pressed[a].modal);
        // A button on a button (a lock on a level) is part of it.
        bool nested = std::find(other.begin(), other.end(), path.back()) != other.end();
        if (!together || nested) continue;
        Rect o = other.back()->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FALSE(Overlap(r, o)) << where << " overlaps " << Name(other);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenData, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           return name.substr(0, name.find('.'));
                         });

} // namespace

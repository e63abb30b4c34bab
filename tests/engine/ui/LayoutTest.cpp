#include "UiTestSupport.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LayoutCase {
  const char* what;
  Vector2 screen;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector3 scale;
  Rect expected;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesARectangleAgainstTheReferenceResolution) {
  const auto& c = GetParam();
  UiWorld world;
  Display::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
  auto& object = world.Box("Box", {});
  object.transform().SetLocalScale(c.scale);
  auto& rect = *object.GetComponent<RectTransform>();
  rect.anchorMin = c.anchorMin;
  rect.anchorMax = c.anchorMax;
  rect.pivot = c.pivot;
  rect.anchoredPosition = c.anchoredPosition;
  rect.sizeDelta = c.sizeDelta;
  Rect r = rect.ScreenRect();
  EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
  EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
  EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
  EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
}

// Each row: screen, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale, expected.
// clang-format off
const LayoutCase kLayoutCases[] = {
    {"centred", {1920, 1080}, {.5, .5}, {.5, .5}, {.5, .5}, {0, 0}, {200, 100}, {1, 1, 1}, {860, 490, 200, 100}},
    {"bottom-right corner, pivot in the corner", {1920, 1080}, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 80}, {1, 1, 1}, {1700, 20, 200, 80}},
    {"stretched with margins", {1920, 1080}, {0, 0}, {1, 1}, {.5, .5}, {0, 0}, {-40, -40}, {1, 1, 1}, {20, 20, 1880, 1040}},
    {"a smaller screen scales units", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {30, 60}, {300, 150}, {1, 1, 1}, {20, 40, 200, 100}},
    {"anchors follow the screen, units scale", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {90, 90}, {1, 1, 1}, {1200, 640, 60, 60}},
    {"a scale shrinks about the pivot", {1920, 1080}, {.5, .5}, {.5, .5}, {.5, .5}, {0, 0}, {200, 100}, {.5, .5, 1}, {910, 515, 100, 50}},
    {"a zero scale leaves nothing to hit", {1920, 1080}, {.5, .5}, {.5, .5}, {.5, .5}, {0, 0}, {200, 100}, {0, 0, 0}, {960, 540, 0, 0}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(kLayoutCases));

TEST(LayoutNesting, ChildrenLayOutInTheirParentsRectangleAndScale) {
  UiWorld world;
  Display::SetSize(960, 540); // half the reference: one unit is half a pixel
  auto& panel = world.Box("Panel", {200, 100, 800, 400});
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  auto& child = world.Box("Child", {0, 0, 100, 100}, &panel);
  auto& rect = *child.GetComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.pivot = {1, 1};
  auto& passThrough = world.Create("Group"); // no RectTransform: takes its parent's rectangle
  passThrough.transform().SetParent(&panel.transform(), false);
  auto& inner = world.Box("Inner", {0, 0, 0, 0}, &passThrough);
  inner.GetComponent<RectTransform>()->anchorMax = {1, 1};

  EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 50, 200, 100}));
  EXPECT_EQ(rect.ScreenRect(), (Rect{275, 125, 25, 25}));
  EXPECT_EQ(inner.GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 50, 200, 100}));
}

TEST(LayoutScale, MatchesWidthHeightOrABlendOfBoth) {
  UiWorld world;
  Display::SetSize(3840, 1080);
  struct Case {
    float match;
    float expected;
  };
  for (auto c : {Case{0, 2}, Case{1, 1}, Case{0.5f, std::sqrt(2.0f)}}) {
    world.canvas->matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(world.canvas->scaleFactor(), c.expected) << c.match;
  }
}

} // namespace

/*
 * Checks where rectangles land on the screen, how a canvas scales its units, and that the layout
 * kept from frame to frame equals one built from nothing. The placing and scale tests set the
 * display size and ask the components directly, without a frame. The tests on the kept layout do
 * run frames and read what the UI system holds after each. The expected numbers rest on a
 * reference resolution of 1920 x 1080 unless a test sets another, with y counted from the bottom.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiLayout.hpp"
#include "engine/ui/UiSystem.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Position and size are in canvas units, the expected rectangle in screen pixels. On 1280 x 720 a
// unit is 2/3 px, so an offset of 30, 60 becomes 20, 40 and a size of 300 x 150 becomes 200 x 100.
struct LayoutCase {
  const char* what;
  Vector2 screen;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector3 scale;
  Rect expected;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// With the anchors and pivot at the top right of 1280 x 720, an offset of -30 is -20 px and a size
// of 90 is 60 px, so the left edge is at 1280 - 20 - 60 = 1200 and the bottom at 720 - 20 - 60 =
// 640. Stretched anchors add the size to the span between them: 1920 - 40 = 1880.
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
  // No frame has run since the fields were set, so the answer has to be worked out from them as
  // they are now.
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
  // Stretched over whatever rectangle it is given, with no size of its own, so its result shows
  // the rectangle the group passed on.
  inner.GetComponent<RectTransform>()->anchorMax = {1, 1};

  EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 50, 200, 100}));
  // The panel's own scale of 0.5 on top of the canvas's 0.5 makes 100 units 25 px. The panel ends
  // at (300, 150), and the child hangs from that corner: 300 - 25 = 275 and 150 - 25 = 125.
  EXPECT_EQ(rect.ScreenRect(), (Rect{275, 125, 25, 25}));
  EXPECT_EQ(inner.GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 50, 200, 100}));
}

TEST(LayoutScale, MatchesWidthHeightOrABlendOfBoth) {
  UiWorld world;
  // Twice the reference width at the same height, so the two factors are 2 and 1. Halfway between
  // them is their geometric mean, the square root of 2, and not 1.5.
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

TEST(LayoutScale, ExpandKeepsTheWholeReferenceOnEveryScreenShapeAndShrinkFillsIt) {
  UiWorld world;
  struct Case {
    int width, height;
    ScreenMatchMode mode;
    float expected;
  };
  // Expand takes the smaller of the two ratios and Shrink the larger. For 1024 x 768 they are
  // about 0.533 by width and 0.711 by height.
  const Case cases[] = {
      {1024, 768, ScreenMatchMode::Expand, 1024 / 1920.0f}, // 4:3: the width decides
      {2340, 1080, ScreenMatchMode::Expand, 1},             // 19.5:9: the height decides
      {1280, 720, ScreenMatchMode::Expand, 1280 / 1920.0f}, // the reference's own shape
      {1024, 768, ScreenMatchMode::Shrink, 768 / 1080.0f},
      {2340, 1080, ScreenMatchMode::Shrink, 2340 / 1920.0f},
  };
  for (auto c : cases) {
    Display::SetSize(c.width, c.height);
    world.canvas->screenMatchMode = c.mode;
    EXPECT_FLOAT_EQ(world.canvas->scaleFactor(), c.expected) << c.width << "x" << c.height;
    // Expand: a box of the reference size fits the screen
    if (c.mode == ScreenMatchMode::Expand) {
      // The small allowance is for float rounding, as the product need not come back to exactly
      // the screen's size.
      EXPECT_LE(1920 * c.expected, c.width + 1e-3f);
      EXPECT_LE(1080 * c.expected, c.height + 1e-3f);
    }
  }
}

// A menu with a bit of everything a layout reads: a faded panel with an icon and a label, a
// nested canvas, and a second root canvas drawn on top.
class KeptLayout : public ::testing::Test {
protected:
  // Runs after the members below have built their objects. The frame at the end gives the system a
  // first layout to keep, so that each test starts with something that could go stale.
  KeptLayout() {
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    label.AddComponent<Text>().text = "Go";
    nested.AddComponent<Canvas>();
    top.sortingOrder = 1;
    world.Box("Badge", {0, 0, 30, 30}, &top.gameObject());
    world.Frame();
  }

  // The layout a build from nothing gives for the canvases as they are now.
  static std::vector<UiElement> Fresh() {
    // Gathers hidden canvases as well as shown ones, which leaves it to the layout to pass over
    // what is off. The UiLayout is new at each call, so it has nothing kept to reuse.
    std::vector<Ref<Canvas>> canvases;
    for (Canvas* canvas : FindObjectsByType<Canvas>(true))
      canvases.emplace_back(canvas);
    UiLayout fresh;
    return fresh.Update(canvases);
  }

  // The order matters: the world comes first, and the panel before the boxes made inside it.
  UiWorld world;
  GameObject& panel = world.Box("Panel", {100, 100, 800, 600});
  GameObject& icon = world.Box("Icon", {10, 10, 64, 64}, &panel);
  GameObject& label = world.Box("Label", {100, 10, 300, 40}, &panel, false);
  GameObject& nested = world.Box("Nested", {500, 10, 200, 200}, &panel);
  Canvas& top = world.Spawn<Canvas>("Top");
};

TEST_F(KeptLayout, EveryChangeToWhatALayoutReadsIsSeenByTheNextFrame) {
  // The return type is spelled out so that the lambda gives the component itself; a plain auto
  // would copy it, and the changes would be lost.
  auto rect = [](GameObject& o) -> RectTransform& { return *o.GetComponent<RectTransform>(); };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes pile up, each made on what the ones before it left, so their order counts. An
  // object is switched on again only after it was switched off, and the screen takes another shape
  // before the ways of matching are tried. Destroying the nested canvas comes last, as the label
  // has been moved into it by then.
  const Case cases[] = {
      {"moved", [&] { rect(icon).anchoredPosition.x += 5; }},
      {"resized", [&] { rect(panel).sizeDelta.y = 300; }},
      {"anchors",
       [&] {
         rect(label).anchorMax = {1, 1};
       }},
      {"lower anchors",
       [&] {
         rect(label).anchorMin = {0.5f, 0.5f};
       }},
      {"pivot",
       [&] {
         rect(icon).pivot = {0.5f, 0.5f};
       }},
      {"scaled",
       [&] {
         panel.transform().SetLocalScale({0.5f, 2, 1});
       }},
      {"deactivated", [&] { icon.SetActive(false); }},
      {"activated again", [&] { icon.SetActive(true); }},
      {"graphic off", [&] { panel.GetComponent<Image>()->SetEnabled(false); }},
      {"nested canvas off", [&] { nested.GetComponent<Canvas>()->SetEnabled(false); }},
      {"nested canvas on", [&] { nested.GetComponent<Canvas>()->SetEnabled(true); }},
      {"group alpha", [&] { panel.GetComponent<CanvasGroup>()->alpha = 0.25f; }},
      {"screen size", [&] { Display::SetSize(1280, 720); }},
      {"reference resolution",
       [&] {
         // The screen is 1280 x 720 by now, so the scale goes from 2/3 to 1.
         world.canvas->referenceResolution = {1280, 720};
       }},
      // A screen of another shape than the reference, so that each way of matching scales apart.
      {"screen shape", [&] { Display::SetSize(1024, 768); }},
      {"match width or height", [&] { world.canvas->matchWidthOrHeight = 1; }},
      {"screen match mode", [&] { world.canvas->screenMatchMode = ScreenMatchMode::Expand; }},
      {"sorting order", [&] { top.sortingOrder = -1; }},
      {"root canvas off", [&] { top.SetEnabled(false); }},
      {"image added", [&] { label.AddComponent<Image>(); }},
      {"image replaced in place",
       [&] {
         // The object and its number of components end as they were; only the graphic itself is
         // another one.
         DestroyImmediate(*icon.GetComponent<Image>());
         icon.AddComponent<Image>();
       }},
      {"sibling order", [&] { icon.transform().SetSiblingIndex(2); }},
      {"reparented", [&] { label.transform().SetParent(&nested.transform(), false); }},
      {"child added",
       [&] {
         world.Box("Late", {0, 0, 10, 10}, &panel);
       }},
      {"child destroyed", [&] { DestroyImmediate(nested); }},
  };
  for (const auto& c : cases) {
    c.change();
    world.Frame();
    const auto& kept = UiSystem::Current().LastLayout();
    const auto fresh = Fresh();
    // Stops the test when the sizes differ, as the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(kept.size(), fresh.size()) << c.what;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].graphic.Get(), fresh[i].graphic.Get()) << c.what << " #" << i;
      EXPECT_EQ(kept[i].rect, fresh[i].rect) << c.what << " #" << i;
      EXPECT_EQ(kept[i].alpha, fresh[i].alpha) << c.what << " #" << i;
      EXPECT_EQ(kept[i].unit, fresh[i].unit) << c.what << " #" << i;
    }
  }
}

TEST_F(KeptLayout, AFrameWithoutChangesBuildsNoLayoutAndOneWithChangesBuildsOne) {
  auto& ui = UiSystem::Current();
  // The finger stays down on the icon, so the frames below also ask the layout what lies under it,
  // and that must not cause a build either.
  Input::Script().TouchDown(0, {150, 150}); // hit tests every frame
  world.Frame();
  // Read after a frame, so that any build still due is already counted.
  const size_t passes = ui.layoutPasses();
  world.Frames(3);
  EXPECT_EQ(ui.layoutPasses(), passes);
  label.GetComponent<Text>()->text = "Going"; // drawn anew, placed as before
  icon.GetComponent<Image>()->color = {1, 0, 0, 1};
  world.Frame();
  EXPECT_EQ(ui.layoutPasses(), passes);
  EXPECT_EQ(ui.FindDrawn("Label")->text, "Going");
  icon.GetComponent<RectTransform>()->anchoredPosition.y = 40;
  world.Frame();
  // One build serves both the hit test and the drawing of the frame.
  EXPECT_EQ(ui.layoutPasses(), passes + 1);
  // The panel's bottom at 100 plus 40, at a scale of 1.
  EXPECT_EQ(ui.FindDrawn("Icon")->rect.y, 140);
}

} // namespace

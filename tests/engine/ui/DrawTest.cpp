/*
 * Builds small canvases, runs frames and checks what the UI system noted as drawn, looked up by
 * object name. What is drawn reflects the components as they stood at the last frame, so a test
 * changes a component, runs a frame and only then looks. The drawn values are worked out apart
 * from the components, whose own fields keep what the game set. Shown text, its colour runs and
 * the native size are asked of the component itself, with no frame between.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Drawing, FillIsKeptAsSetAndDrawnClamped) {
  UiWorld world;
  auto& bar = *world.Box("Bar", {0, 0, 100, 10}).GetComponent<Image>();
  // Drawn as 1, 0 and 0.25, while the field reads back the raw 1.7, -0.2 and 0.25.
  for (float fill : {1.7f, -0.2f, 0.25f}) {
    bar.fillAmount = fill;
    world.Frame();
    EXPECT_EQ(bar.fillAmount, fill);
    EXPECT_EQ(UiSystem::Current().FindDrawn("Bar")->fillAmount, std::clamp(fill, 0.0f, 1.0f));
  }
}

TEST(Drawing, CanvasGroupsMultiplyAlphaDownTheirBranch) {
  UiWorld world;
  auto& panel = world.Box("Panel", {0, 0, 500, 500});
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& icon = world.Box("Icon", {0, 0, 50, 50}, &panel);
  icon.AddComponent<CanvasGroup>().alpha = 0.5f;
  icon.GetComponent<Image>()->color = {1, 0, 0, 0.8f};
  world.Frame();
  const UiDraw* drawn = UiSystem::Current().FindDrawn("Icon");
  ASSERT_NE(drawn, nullptr);
  // The groups' 0.5 and 0.5 times the image's own 0.8 give 0.2; the group alpha leaves the red
  // alone.
  EXPECT_FLOAT_EQ(drawn->color.a, 0.2f);
  EXPECT_EQ(drawn->color.r, 1);
  EXPECT_EQ(UiSystem::Current().FindDrawn("Panel")->color.a, 0.5f);
}

TEST(Drawing, SwitchedOffBranchesAndGraphicsAreNotDrawn) {
  UiWorld world;
  auto& panel = world.Box("Panel", {0, 0, 500, 500});
  world.Box("Icon", {0, 0, 50, 50}, &panel);
  auto& nested = world.Box("Nested", {0, 0, 50, 50}, &panel).AddComponent<Canvas>();
  nested.SetEnabled(false);
  world.Frame();
  EXPECT_EQ(UiSystem::Current().FindDrawn("Nested"), nullptr) << "a hidden nested canvas";
  // Switching off a graphic hides that graphic only, so the icon inside the panel is still drawn.
  // Switching off the object, further down, takes the whole branch with it.
  panel.GetComponent<Image>()->SetEnabled(false);
  world.Frame();
  EXPECT_EQ(UiSystem::Current().FindDrawn("Panel"), nullptr);
  EXPECT_NE(UiSystem::Current().FindDrawn("Icon"), nullptr);
  panel.SetActive(false);
  world.Frame();
  EXPECT_TRUE(UiSystem::Current().LastFrame().empty());
}

TEST(Drawing, ComponentsAddedOrRemovedAfterALayoutAreSeen) {
  UiWorld world;
  // The last argument leaves the Image out, so the box has nothing to draw until one is added.
  auto& box = world.Box("Box", {0, 0, 100, 100}, nullptr, false);
  world.Frame();
  EXPECT_EQ(UiSystem::Current().FindDrawn("Box"), nullptr);
  auto& image = box.AddComponent<Image>();
  world.Frame();
  EXPECT_NE(UiSystem::Current().FindDrawn("Box"), nullptr);
  // One component goes and another comes before the next frame, so a check that only counted
  // components would go on drawing the destroyed image.
  DestroyImmediate(image);
  box.AddComponent<CanvasGroup>().alpha = 0; // same component count as before
  world.Frame();
  EXPECT_EQ(UiSystem::Current().FindDrawn("Box"), nullptr);
  box.AddComponent<Text>();
  world.Frame();
  // A graphic at alpha 0 still has its entry among the drawn. So the missing entry above came from
  // the box having no graphic, not from the group's alpha.
  ASSERT_NE(UiSystem::Current().FindDrawn("Box"), nullptr);
  EXPECT_EQ(UiSystem::Current().FindDrawn("Box")->color.a, 0);
}

TEST(Drawing, RichTextKeepsItsTagsAndShowsWithoutThem) {
  UiWorld world;
  auto& label = world.Box("Label", {0, 0, 500, 50}, nullptr, false).AddComponent<Text>();
  label.text = "need <color=#FFFF00>5</color> levels";
  world.Frame();
  EXPECT_EQ(label.text, "need <color=#FFFF00>5</color> levels");
  EXPECT_EQ(UiSystem::Current().FindDrawn("Label")->text, "need 5 levels");
  label.supportRichText = false;
  EXPECT_EQ(label.shownText(), label.text);
  label.supportRichText = true;
  // A lone < and a tag name that is not known are plain text, so nothing is taken out even with
  // rich text on.
  label.text = "a < b and <colour> stays";
  EXPECT_EQ(label.shownText(), label.text);
}

// Runs written over the runs of an earlier, longer text: none of the old runs or their letters
// is left behind.
TEST(Drawing, ColourRunsWrittenOverOlderRunsMatchFreshOnes) {
  UiWorld world;
  auto& label = world.Box("Label", {0, 0, 500, 50}, nullptr, false).AddComponent<Text>();
  label.text = "first <color=#FF0000>red part</color> then <color=#00FF00>green</color> tail";
  std::vector<TextRun> runs;
  label.ShownRunsInto(runs);
  // The runs are the two coloured parts and the three plain stretches before, between and after
  // them.
  ASSERT_EQ(runs.size(), 5u);
  // The same vector is filled again each time with a shorter text: the first needs only two runs,
  // "ab " and "c", where five stood. The comparison is with a list made from nothing.
  for (const char* text : {"ab <color=#0000FF>c</color>", "plain", ""}) {
    SCOPED_TRACE(text);
    label.text = text;
    label.ShownRunsInto(runs);
    EXPECT_EQ(runs, label.shownRuns());
  }
}

TEST(Drawing, NativeSizeComesFromTheSpriteSizes) {
  UiWorld world;
  ScopedLogCapture log;
  auto& image = *world.Box("Coin", {0, 0, 10, 10}).GetComponent<Image>();
  UiSystem::Current().SetSpriteSizeSource([](const std::string& name) -> std::optional<Vector2> {
    if (name == "Coin500") return Vector2{256, 128};
    return std::nullopt;
  });
  image.sprite = "Coin500";
  image.SetNativeSize();
  EXPECT_EQ(image.GetComponent<RectTransform>()->sizeDelta, Vector2(256, 128));
  // A sprite of unknown size leaves the rectangle as the last known one made it, and the warning
  // names the sprite.
  image.sprite = "Unknown";
  image.SetNativeSize();
  EXPECT_EQ(image.GetComponent<RectTransform>()->sizeDelta, Vector2(256, 128));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Unknown"));
}

} // namespace

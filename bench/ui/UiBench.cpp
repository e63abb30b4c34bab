#include "engine/core/Behaviour.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/support/TestWorld.hpp"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Counter : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IDragHandler {
public:
  void OnPointerDown(PointerEventData&) override { ++events; }
  void OnPointerUp(PointerEventData&) override { ++events; }
  void OnPointerEnter(PointerEventData&) override { ++events; }
  void OnPointerExit(PointerEventData&) override { ++events; }
  void OnDrag(PointerEventData&) override { ++events; }
  static inline long events = 0;
};

constexpr int kColumns = 20;
constexpr int kRows = 10; // 200 raycast targets covering the screen
constexpr int kFingers = 4;

// A canvas of 200 buttons in panels of ten, as a busy menu screen has them, and the two frame
// steps that dispatch pointers: input sampling and the UI step.
struct Rig {
  Rig() {
    world.Spawn<EventSystem>("EventSystem");
    auto& canvas = world.Spawn<Canvas>("Canvas");
    for (int row = 0; row < kRows; ++row) {
      auto& panel = world.Create("Row");
      panel.transform().SetParent(&canvas.transform(), false);
      for (int column = 0; column < kColumns; ++column)
        AddCell(panel, {column * 96.0f, row * 108.0f});
    }
  }
  void AddCell(GameObject& panel, Vector2 at) {
    auto& cell = world.Create("Cell");
    cell.transform().SetParent(&panel.transform(), false);
    auto& rect = cell.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = at;
    rect.sizeDelta = {90, 100};
    cell.AddComponent<Image>();
    cell.AddComponent<Counter>();
  }
  void Dispatch() {
    input.SampleInput();
    ui.PointerEvents();
  }

  TestWorld world;
  InputSystem& input = InputSystem::Current();
  UiSystem& ui = UiSystem::Current();
  ScriptedInput& script = Input::Script();
};

// Four fingers held and sliding across the grid every frame: hit tests, enter/exit and drags.
void BM_DispatchFourSlidingFingers(benchmark::State& state) {
  Rig rig;
  for (int f = 0; f < kFingers; ++f)
    rig.script.TouchDown(f, {10.0f + 400 * f, 50});
  rig.Dispatch();
  float x = 0;
  for (auto _ : state) {
    x = x > 1800 ? 0 : x + 37;
    for (int f = 0; f < kFingers; ++f)
      rig.script.TouchMove(f, {x, 50.0f + 250 * f});
    rig.Dispatch();
  }
  benchmark::DoNotOptimize(Counter::events);
  state.SetItemsProcessed(state.iterations() * kFingers);
}
BENCHMARK(BM_DispatchFourSlidingFingers);

// Four fingers tapping: every frame each finger either presses or releases a button.
void BM_DispatchFourTappingFingers(benchmark::State& state) {
  Rig rig;
  bool down = false;
  for (auto _ : state) {
    down = !down;
    for (int f = 0; f < kFingers; ++f)
      down ? rig.script.TouchDown(f, {100.0f + 450 * f, 300}) : rig.script.TouchUp(f);
    rig.Dispatch();
  }
  benchmark::DoNotOptimize(Counter::events);
  state.SetItemsProcessed(state.iterations() * kFingers);
}
BENCHMARK(BM_DispatchFourTappingFingers);

// The presentation step: lay out and record the 200 graphics.
void BM_DrawCanvas(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.ui.Present();
    benchmark::DoNotOptimize(rig.ui.LastFrame().data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_DrawCanvas);

constexpr int kPanels = 20;
constexpr int kButtonsPerPanel = 7; // each with a label: 300 rects in all

// A rectangle at a place in its parent (pixels from the lower-left corner).
RectTransform& Place(GameObject& object, Transform& parent, Rect at) {
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = {at.x, at.y};
  rect.sizeDelta = {at.width, at.height};
  return rect;
}

// A menu screen of 300 rectangles (panels of labelled buttons) under one canvas, a finger held
// on one of its buttons unless told otherwise, and whole engine frames: input, the UI step,
// presentation.
struct MenuRig {
  explicit MenuRig(bool fingerHeld = true) {
    world.Spawn<EventSystem>("EventSystem");
    auto& canvas = world.Spawn<Canvas>("Canvas");
    for (int p = 0; p < kPanels; ++p) {
      auto& panel = world.Create("Panel");
      Place(panel, canvas.transform(), {(p % 5) * 380.0f, (p / 5) * 270.0f, 370, 260});
      panel.AddComponent<Image>().sprite = "Panel";
      for (int b = 0; b < kButtonsPerPanel; ++b)
        AddButton(panel, b);
    }
    if (fingerHeld) Input::Script().TouchDown(0, {60, 20});
    world.Frame();
  }
  void AddButton(GameObject& panel, int index) {
    auto& button = world.Create("Button");
    buttons.push_back(&Place(button, panel.transform(), {10, 10 + index * 35.0f, 350, 30}));
    button.AddComponent<Image>().sprite = "Button";
    button.AddComponent<Button>();
    auto& label = world.Create("Label");
    Place(label, button.transform(), {0, 0, 350, 30});
    auto& text = label.AddComponent<Text>();
    text.text = "<color=#FFCC00>Job</color> 12";
    text.raycastTarget = false;
    labels.push_back(&text);
  }
  // Runs the benchmark's frames, `change` before each, and reports layout passes per frame.
  template <class Change> void Run(benchmark::State& state, Change change) {
    UiSystem& ui = UiSystem::Current();
    const auto passes = ui.layoutPasses();
    long frame = 0;
    for (auto _ : state) {
      change(++frame);
      world.Frame();
    }
    state.counters["layouts/frame"] = benchmark::Counter(
        static_cast<double>(ui.layoutPasses() - passes) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
  }

  TestWorld world;
  std::vector<RectTransform*> buttons;
  std::vector<Text*> labels;
};

// Nothing on the screen changes: the layout of the previous frame serves hit tests and drawing.
void BM_MenuFrameUnchanged(benchmark::State& state) {
  MenuRig rig;
  rig.Run(state, [](long) {});
}
BENCHMARK(BM_MenuFrameUnchanged);

// Nothing changes and no finger touches the screen, as on a menu the player is reading.
void BM_MenuFrameUnchangedUntouched(benchmark::State& state) {
  MenuRig rig(false);
  rig.Run(state, [](long) {});
}
BENCHMARK(BM_MenuFrameUnchangedUntouched);

// One button slides every frame (a menu animation): one new layout a frame.
void BM_MenuFrameOneRectMoves(benchmark::State& state) {
  MenuRig rig;
  rig.Run(state, [&](long frame) {
    rig.buttons[frame % rig.buttons.size()]->anchoredPosition.x = static_cast<float>(frame % 1000);
  });
}
BENCHMARK(BM_MenuFrameOneRectMoves);

// A label counts down every frame (a timer): drawn anew, laid out as before.
void BM_MenuFrameOneTextChanges(benchmark::State& state) {
  MenuRig rig;
  rig.Run(state, [&](long frame) { rig.labels[0]->text = std::to_string(frame % 100); });
}
BENCHMARK(BM_MenuFrameOneTextChanges);

// A long text of words, some of them coloured, as a wall of terms or a log would be: what is
// shown of it and its lines in a box 60 characters wide. Both should cost in proportion to the
// length (compare the per-character times of 10k and 100k characters).
std::string LongText(long characters) {
  std::string text;
  while (static_cast<long>(text.size()) < characters)
    text += text.size() % 700 == 0 ? "<color=#FFCC00>a coloured word</color> " : "some words ";
  text.resize(static_cast<size_t>(characters));
  return text;
}

void BM_TextShownRuns(benchmark::State& state) {
  TestWorld world;
  auto& label = world.Spawn<Text>("Label");
  label.text = LongText(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(label.shownRuns());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextShownRuns)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Complexity();

// A text with no closing bracket at all: the worst case of a search for one from each place.
void BM_TextShownRunsWithoutTags(benchmark::State& state) {
  TestWorld world;
  auto& label = world.Spawn<Text>("Label");
  label.text = std::string(static_cast<size_t>(state.range(0)), '<');
  for (auto _ : state)
    benchmark::DoNotOptimize(label.shownRuns());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextShownRunsWithoutTags)->Arg(10'000)->Arg(100'000)->Complexity();

void BM_TextBreakLines(benchmark::State& state) {
  std::vector<ShownChar> chars;
  for (char c : LongText(state.range(0)))
    chars.push_back({static_cast<char32_t>(c), Color{1, 1, 1, 1}});
  // One word as long as the text is the worst case of a search for the last space.
  const bool oneWord = state.range(1) != 0;
  if (oneWord)
    for (auto& c : chars)
      c.code = U'x';
  for (auto _ : state)
    benchmark::DoNotOptimize(BreakLines(chars, 60, true, [](char32_t) { return 1.0f; }));
}
BENCHMARK(BM_TextBreakLines)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"chars", "oneWord"});

} // namespace

BENCHMARK_MAIN();

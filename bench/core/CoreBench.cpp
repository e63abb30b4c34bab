/*
 * Measures the engine's core: stepping frames, resuming routines, loading and unloading scenes,
 * parsing JSON and destroying objects. World joins an engine to a manual clock, so a frame is 1/64
 * second long however fast the loop runs. The frame benchmarks create their objects and step one
 * frame before timing starts. BareVirtualLoop gives the floor to hold FrameLoopPerBehaviour
 * against.
 */
#include "BareTickers.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileBytes.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class Spinner : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<Spinner>& t) {
    // SceneText writes these names into its JSON, so the two must change together. `angle` is left
    // out, as it is only running state.
    t.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
  }
  float speed = 1;
  float angle = 0;
  engine::Ref<engine::Transform> target;

protected:
  void Update() override { angle += speed * engine::Time::DeltaTime(); }
};

// The clock is declared before the engine because members are built in that order and the engine's
// initialiser takes the clock.
struct World {
  World() : clock(std::make_shared<engine::ManualClock>()), engine({CONVOY_ASSETS_DIR, clock}) {
    engine::RegisterType<Spinner>("Spinner");
  }
  void Frame() {
    // Clock and step move by the same amount. 1/64 is exact in binary, so long runs gather no
    // rounding error from it.
    clock->Advance(1.0 / 64);
    engine.Step(1.0 / 64);
  }
  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine engine;
};

void FrameLoop(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i)
    engine::GameObject::Create("spinner").AddComponent<Spinner>();
  // One frame outside the timing, so first-frame work does not weigh on the figures.
  world.Frame();
  for (auto _ : state)
    world.Frame();
  // Counting behaviours rather than frames makes the rates for 100 and 10,000 objects comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameLoop)->Arg(100)->Arg(1000)->Arg(10000);

engine::Routine WaitForever() {
  for (;;)
    co_await engine::NextFrame();
}

void ResumeWaitingRoutines(benchmark::State& state) {
  World world;
  auto& owner = engine::GameObject::Create("owner").AddComponent<Spinner>();
  // All the routines belong to one behaviour, so a frame holds 1,000 resumptions and just one
  // Update.
  for (int i = 0; i < 1000; ++i)
    owner.StartRoutine(WaitForever());
  world.Frame();
  for (auto _ : state)
    world.Frame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ResumeWaitingRoutines);

// Builds a scene whose objects refer to each other in a ring. Ids run from 1, and object i points
// to the one seven places on: with 1,000 objects the first targets id 8, while the last seven wrap
// round to ids 1 to 7. The loader thus meets references to objects both later and earlier in the
// text.
std::string SceneText(int objects) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) text += ",";
    text +=
        R"({"id": )" + std::to_string(i + 1) + R"(, "name": "obj)" + std::to_string(i) +
        R"(", "position": [1, 2, 3], "components": [{"type": "Spinner", "fields": {"speed": 2, "target": {"ref": )" +
        std::to_string((i + 7) % objects + 1) + "}}}]}";
  }
  return text + "]}";
}

void LoadSceneOf1000Objects(benchmark::State& state) {
  World world;
  world.engine.scenes().SetBuildList({"Big", "Empty"});
  world.engine.scenes().AddSceneText("Big", SceneText(1000));
  world.engine.scenes().AddSceneText("Empty", R"({"objects": []})");
  for (auto _ : state) {
    engine::SceneManager::LoadScene("Big");
    // Going back to the empty scene is not timed; it makes every timed load start from the same
    // state.
    state.PauseTiming();
    engine::SceneManager::LoadScene("Empty");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

// Unloading grows with the objects it destroys: 8,000 objects should cost about 8 times 1,000.
// The text of the largest checked-in scene, read into a document (the parse alone, no objects).
void ParseMainMenuScene(benchmark::State& state) {
  const auto text =
      engine::ReadFileBytes(std::string(CONVOY_ASSETS_DIR) + "/scenes/MainMenu.scene.json");
  if (!text) return state.SkipWithError("no MainMenu scene");
  // Without DoNotOptimize the compiler could drop a parse whose result nobody reads.
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::ParseJson(*text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text->size()));
}
BENCHMARK(ParseMainMenuScene)->Unit(benchmark::kMicrosecond);

void UnloadScene(benchmark::State& state) {
  World world;
  const int objects = static_cast<int>(state.range(0));
  world.engine.scenes().SetBuildList({"Big", "Empty"});
  world.engine.scenes().AddSceneText("Big", SceneText(objects));
  world.engine.scenes().AddSceneText("Empty", R"({"objects": []})");
  for (auto _ : state) {
    // The reverse of the load benchmark: filling the scene is left out, and the switch to the
    // empty one, which destroys the objects, is timed.
    state.PauseTiming();
    engine::SceneManager::LoadScene("Big");
    state.ResumeTiming();
    engine::SceneManager::LoadScene("Empty");
  }
  // Counted per object, so the rate stays level across the four sizes as long as unloading grows
  // linearly.
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(UnloadScene)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Destroying one object does not grow with the roots beside it: 10,000 should cost about what
// 1,000 cost. Each round destroys the oldest root, from the front of the scene's list, and makes
// the one that takes its place.
void DestroyOneAmongRoots(benchmark::State& state) {
  World world;
  std::vector<engine::GameObject*> roots;
  for (int i = 0; i < state.range(0); ++i)
    roots.push_back(&engine::GameObject::Create("Root"));
  size_t oldest = 0;
  for (auto _ : state) {
    engine::DestroyImmediate(*roots[oldest]);
    // The slot is refilled at once, which replaces the pointer to the destroyed object and keeps
    // the number of roots constant.
    roots[oldest] = &engine::GameObject::Create("Root");
    // The slots are used as a ring: with 1,000 roots, index 999 is followed by 0, whose
    // replacement is by then the oldest root.
    oldest = (oldest + 1) % roots.size();
  }
}
BENCHMARK(DestroyOneAmongRoots)->Arg(1000)->Arg(10000);

constexpr float kStep = 1.0f / 64;

// A behaviour with only an Update, doing what the bare loop's objects do.
class Turner : public engine::Behaviour {
protected:
  // Uses the constant step instead of asking engine::Time, so the update itself adds as little as
  // possible to the loop's cost.
  void Update() override { angle += speed * kStep; }

private:
  float speed = 1, angle = 0;
};

// The frame loop's own cost per behaviour: a whole frame of 1,000 and 10,000 behaviours.
void FrameLoopPerBehaviour(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i)
    engine::GameObject::Create("turner").AddComponent<Turner>();
  world.Frame();
  for (auto _ : state)
    world.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameLoopPerBehaviour)->Arg(1000)->Arg(10000);

// The comparison holds only while both loops walk objects of equal size. If Behaviour grows, this
// stops the build until the ticker's size is changed too.
static_assert(sizeof(Turner) == bench::kBehaviourSizedTicker, "the anchor is as large as Turner");

// Its anchor: a bare loop of one virtual call per object, nothing else.
void BareVirtualLoop(benchmark::State& state, std::unique_ptr<bench::Ticker> (*make)()) {
  std::vector<std::unique_ptr<bench::Ticker>> tickers;
  for (int i = 0; i < state.range(0); ++i)
    tickers.push_back(make());
  for (auto _ : state) {
    for (auto& ticker : tickers)
      ticker->Tick();
    // Makes the compiler treat memory as read here, so the writes of each pass have to be carried
    // out.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Both variants make the same calls; the gap between them shows what the larger objects cost to
// read.
BENCHMARK_CAPTURE(BareVirtualLoop, TwoFloats, &bench::MakeTurnTicker)->Arg(1000)->Arg(10000);
BENCHMARK_CAPTURE(BareVirtualLoop, BehaviourSized, &bench::MakeBehaviourSizedTicker)
    ->Arg(1000)
    ->Arg(10000);

} // namespace

BENCHMARK_MAIN();

/*
 * Times the thread dispatcher under load and at rest, and the writing and reading of the remote ad
 * settings as JSON. World sets up an engine on a hand-driven clock with a fresh dispatcher, and
 * its Frame is what gets the posted actions run. The two settings benchmarks create no engine and
 * only register the ads types before they touch the record.
 */
#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/JsonRecord.hpp"
#include "game/monetization/ads/AdsRemoteSettings.hpp"
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"
#include "game/monetization/services/RegisterMonetizationServicesTypes.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct World {
  World() : clock(std::make_shared<engine::ManualClock>()), engine({CONVOY_ASSETS_DIR, clock}) {
    RegisterMonetizationServicesTypes();
    ThreadDispatcher::ResetForTests();
    ThreadDispatcher::Initialize();
  }
  ~World() { ThreadDispatcher::ResetForTests(); }
  void Frame() {
    clock->Advance(1.0 / 64);
    engine.Step(1.0 / 64);
  }
  // Declared before the engine, because members are built in this order and the engine is given
  // this clock.
  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine engine;
};

// Posting threads contend for the lock with each other and with the main thread, which drains
// once per frame while they post.
void DispatcherThroughput(benchmark::State& state) {
  const int posters = static_cast<int>(state.range(0));
  const long perPoster = state.range(1);
  const long total = posters * perPoster;
  World world;
  long frames = 0;
  for (auto _ : state) {
    long ran = 0; // main thread only
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p)
      threads.emplace_back([&] {
        for (long i = 0; i < perPoster; ++i)
          ThreadDispatcher::Enqueue([&ran] { ++ran; });
      });
    // The loop ends only when each posted action has run: 8 posters with 100,000 each give
    // 800,000. The actions hold a reference to ran, so one left in the queue would later write to
    // a variable that is gone.
    while (ran < total) {
      world.Frame();
      ++frames;
    }
    for (auto& thread : threads)
      thread.join();
  }
  state.SetItemsProcessed(state.iterations() * total);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
// Real time, since the main thread's CPU time would miss the work of the posters.
BENCHMARK(DispatcherThroughput)->Args({8, 100'000})->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame in which nothing was posted: the dispatcher's share is one atomic load.
void IdleFrameWithDispatcher(benchmark::State& state) {
  World world;
  for (auto _ : state)
    world.Frame();
}
BENCHMARK(IdleFrameWithDispatcher);

void RemoteSettingsWrite(benchmark::State& state) {
  RegisterMonetizationAdsTypes();
  AdsRemoteSettings settings;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::JsonRecord::Write(settings));
}
BENCHMARK(RemoteSettingsWrite);

void RemoteSettingsRead(benchmark::State& state) {
  RegisterMonetizationAdsTypes();
  const std::string text = engine::JsonRecord::Write(AdsRemoteSettings{});
  for (auto _ : state) {
    // A fresh record each time, so a read starts from the defaults; its construction is part of
    // the measured time.
    AdsRemoteSettings settings;
    benchmark::DoNotOptimize(engine::JsonRecord::Read(text, settings));
  }
}
BENCHMARK(RemoteSettingsRead);

} // namespace

BENCHMARK_MAIN();

#include "engine/window/VoiceMixer.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// One device buffer (1024 stereo frames at 48 kHz, about 21 ms) for a number of looping voices
// of 22.05 kHz clips at varied pitch, as the engines and music of a busy level.
void BM_MixBuffer(benchmark::State& state) {
  auto clip =
      std::make_shared<engine::AudioClip>("Loop", 22050, 1, std::vector<int16_t>(22050, 1000));
  engine::VoiceMixer mixer{48000};
  std::vector<engine::VoiceSnapshot> voices;
  std::vector<int> owners(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i)
    voices.push_back({&owners[static_cast<size_t>(i)], false, clip, 0, 0.1f,
                      0.8f + 0.01f * static_cast<float>(i), true});
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Publish(voices);
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();

#include "engine/anim/Tween.hpp"
#include "engine/anim/TweenPlayer.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Sources on their own objects, each playing a looping one-second stereo clip.
void PlayLoops(int count) {
  auto loop = engine::AudioClip::Create("Loop", 48000, 2, 48000);
  for (int i = 0; i < count; ++i) {
    auto& source = engine::GameObject::Create("Source" + std::to_string(i))
                       .AddComponent<engine::AudioSource>();
    source.transform().SetPosition({static_cast<float>(i), 0, 0});
    source.SetClip(loop);
    source.loop = true;
    source.spatialBlend = 1;
    source.Play();
  }
}

// The mixer bringing 32 playing voices up to date, once per frame.
void MixerAdvance32Sources(benchmark::State& state) {
  TestWorld world;
  PlayLoops(32);
  auto& mixer = engine::AudioMixer::Current();
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 64;
    mixer.Advance(now);
    benchmark::DoNotOptimize(mixer);
  }
  state.counters["voices"] = static_cast<double>(mixer.Audible().size());
}
BENCHMARK(MixerAdvance32Sources);

// What a backend reads each mix: the 32 voices with their loudness.
void MixerVoices32Sources(benchmark::State& state) {
  TestWorld world;
  PlayLoops(32);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::AudioMixer::Current().Audible());
}
BENCHMARK(MixerVoices32Sources);

// 500 scale tweens on 500 objects, advanced once per frame.
void Tweens500(benchmark::State& state) {
  TestWorld world;
  for (int i = 0; i < 500; ++i)
    engine::Tween::Scale(engine::GameObject::Create("Panel" + std::to_string(i)), 2, 1e9f)
        .SetEase(engine::Ease::OutBack);
  auto& runner = engine::TweenRunner::Current();
  for (auto _ : state)
    runner.Advance(1.0f / 64);
  state.counters["tweens"] = static_cast<double>(runner.RunningCount());
}
BENCHMARK(Tweens500);

// A whole frame of 500 looping tween players, each pulsing its own object.
void TweenPlayers500Frame(benchmark::State& state) {
  TestWorld world;
  for (int i = 0; i < 500; ++i) {
    auto& object = engine::GameObject::Create("Button" + std::to_string(i));
    object.SetActive(false);
    auto& player = object.AddComponent<engine::TweenPlayer>();
    engine::TweenAnimation pulse;
    pulse.from = engine::Vector3(1);
    pulse.to = engine::Vector3(1.1f);
    pulse.ease = engine::Ease::InOutSine;
    player.AddAnimation(pulse);
    player.wrapMode = engine::TweenWrapMode::PingPong;
    object.SetActive(true);
  }
  for (auto _ : state)
    world.Frame();
}
BENCHMARK(TweenPlayers500Frame);

} // namespace

BENCHMARK_MAIN();

// The game saves the progress record at every decision point (level chosen, completed, coins
// granted): the record is written as JSON into the store, and the store reaches the disk with its
// own Save.
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/RegisterFoundationTypes.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace {

// A fresh record in a fresh store, with the log's sinks removed so the figures are the save's
// own work (the log lines are still built).
class FreshProgress {
public:
  FreshProgress() {
    RegisterFoundationTypes();
    engine::Log::ClearSinks();
    engine::Prefs::Reset();
    GameData::ResetForTests();
  }
  ~FreshProgress() {
    GameData::ResetForTests();
    engine::Prefs::Reset();
  }
};

void BM_SaveProgressInMemory(benchmark::State& state) {
  FreshProgress fresh;
  GameData& data = GameData::Instance();
  for (auto _ : state) {
    ++data.Coins;
    GameData::Save();
  }
}
BENCHMARK(BM_SaveProgressInMemory)->Unit(benchmark::kMicrosecond);

void BM_SaveProgressToFile(benchmark::State& state) {
  FreshProgress fresh;
  auto folder = std::filesystem::temp_directory_path() / fmt::format("convoy-bench-{}", getpid());
  std::filesystem::create_directories(folder);
  engine::Prefs::Install(engine::PrefsStore::Open(folder / "prefs.db"));
  if (!engine::Prefs::Store().IsPersistent()) state.SkipWithError("no file store");
  GameData& data = GameData::Instance();
  for (auto _ : state) {
    ++data.Coins;
    GameData::Save();
    benchmark::DoNotOptimize(engine::Prefs::Save());
  }
  engine::Prefs::Reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveProgressToFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

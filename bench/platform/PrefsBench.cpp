// The game saves its settings after each job and on pause; each Save is one synced commit.
#include "engine/platform/PrefsStore.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

namespace {

// A store on a fresh file in the temp folder, removed at the end.
class ScratchStore {
public:
  // The process id keeps parallel runs apart, and the counter separates the stores of one process,
  // since the library may call a benchmark function several times.
  ScratchStore()
      : folder_(std::filesystem::temp_directory_path() /
                fmt::format("convoy-bench-{}-{}", getpid(), counter_++)) {
    std::filesystem::create_directories(folder_);
    store_ = engine::PrefsStore::Open(folder_ / "prefs.db");
  }
  ~ScratchStore() {
    // The store is closed before its folder is deleted.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  engine::PrefsStore& operator*() { return *store_; }
  engine::PrefsStore* operator->() { return store_.get(); }

private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
  std::unique_ptr<engine::PrefsStore> store_;
};

void BM_SaveOneChangedKeyOf50(benchmark::State& state) {
  ScratchStore store;
  if (!store->IsPersistent()) return state.SkipWithError("no file store");
  for (int k = 0; k < 50; ++k)
    store->SetInt(fmt::format("key{}", k), k);
  // Commits all 50 keys before timing, so that each timed Save has a single changed key.
  store->Save();
  int value = 0;
  for (auto _ : state) {
    // The value differs from the stored one each time, so no Save finds the key unchanged.
    store->SetInt("key7", ++value);
    benchmark::DoNotOptimize(store->Save());
  }
}
BENCHMARK(BM_SaveOneChangedKeyOf50)->Unit(benchmark::kMicrosecond);

void BM_SaveProgressRecord2KB(benchmark::State& state) {
  ScratchStore store;
  if (!store->IsPersistent()) return state.SkipWithError("no file store");
  std::string record(2048, 'x');
  size_t edit = 0;
  for (auto _ : state) {
    // Flips the lowest bit of one character, x to y and back on the next pass over the 2048, so
    // the length stays fixed while the content differs from the last save.
    record[edit++ % record.size()] ^= 1;
    store->SetString("progress", record);
    benchmark::DoNotOptimize(store->Save());
  }
}
BENCHMARK(BM_SaveProgressRecord2KB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

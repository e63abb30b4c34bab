// The game saves its settings after each job and on pause; each Save is one synced commit.
#include "engine/platform/PrefsStore.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// A fresh folder in the temp folder, removed at the end.
class ScratchFolder {
public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() /
              fmt::format("convoy-bench-{}-{}", getpid(), counter_++)) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path File() const { return path_ / "prefs.db"; }

private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// A store on a fresh file.
class ScratchStore {
public:
  ScratchStore() : store_(engine::PrefsStore::Open(folder_.File())) {}
  engine::PrefsStore& operator*() { return *store_; }
  engine::PrefsStore* operator->() { return store_.get(); }

private:
  ScratchFolder folder_; // first: the store closes before its folder goes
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

// The anchor of the save above: the same record written by SQLite alone, as a program on bare
// SQLite would, with the store's schema, journal and sync and the same statements, prepared once.
void BM_BareSqliteSaveRecord2KB(benchmark::State& state) {
  ScratchFolder folder;
  sqlite3* db = nullptr;
  if (sqlite3_open(folder.File().c_str(), &db) != SQLITE_OK) return state.SkipWithError("open");
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
               " WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  auto prepare = [db](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return statement;
  };
  sqlite3_stmt* begin = prepare("BEGIN IMMEDIATE");
  sqlite3_stmt* replace =
      prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  sqlite3_stmt* commit = prepare("COMMIT");
  auto run = [](sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    return result == SQLITE_DONE;
  };
  std::string record(2048, 'x');
  size_t edit = 0;
  for (auto _ : state) {
    record[edit++ % record.size()] ^= 1;
    run(begin);
    sqlite3_bind_text(replace, 1, "progress", -1, SQLITE_STATIC);
    sqlite3_bind_int(replace, 2, 2);
    sqlite3_bind_text64(replace, 3, record.data(), record.size(), SQLITE_STATIC, SQLITE_UTF8);
    run(replace);
    benchmark::DoNotOptimize(run(commit));
  }
  for (sqlite3_stmt* statement : {begin, replace, commit})
    sqlite3_finalize(statement);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteSaveRecord2KB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

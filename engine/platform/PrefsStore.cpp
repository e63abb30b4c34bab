/*
 * Keeps settings in a map in memory and writes them to a database file in batches. Setters change
 * the map and mark the key as changed; Save turns the marks into one batch, commits it, and puts
 * the marks back when the commit throws. Opening falls back in two steps: a damaged file is moved
 * aside for a fresh one, and a PrefsError that remains gives a store without a database. mutex_
 * guards the map and the marks, while saveMutex_ spans a whole Save and is taken first.
 */
#include "engine/platform/PrefsStore.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {

namespace {

// A free name beside `file` for keeping a damaged one: prefs.db.damaged, prefs.db.damaged-2...
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file.string() + ".damaged";
  // With prefs.db.damaged and prefs.db.damaged-2 both taken, the loop ends at prefs.db.damaged-3.
  for (int n = 2; std::filesystem::exists(aside); ++n)
    aside = fmt::format("{}.damaged-{}", file.string(), n);
  return aside;
}

// Moves the file, with its write-ahead log and index, to the free name; never deletes it.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
  auto aside = AsideName(file);
  std::error_code failed;
  std::filesystem::rename(file, aside, failed);
  // Thrown as a PrefsError so that the outer catch in Open turns a failed move into a store in
  // memory.
  if (failed) throw PrefsError(fmt::format("cannot move it aside: {}", failed.message()));
  // SQLite finds these files by the database's name, so they have to leave with it or they would
  // lie beside the fresh file. The main file has already moved by now, so an error here does not
  // stop the opening.
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = file.string() + companion;
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored))
      std::filesystem::rename(from, aside.string() + companion, ignored);
  }
  return aside;
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  if (file == ":memory:") return InMemory();
  try {
    // Two levels, because the damage handler can throw as well, from the move or the second
    // opening. A handler's exceptions leave its own try block, and the outer one catches them.
    try {
      return OpenChecked(file);
    } catch (const PrefsDamagedError& damage) {
      auto aside = KeepAside(file);
      Log::Warning(fmt::format("prefs: {} is not a usable settings file ({}); it is kept as {} "
                               "and a fresh store takes its place",
                               file.string(), damage.what(), aside.string()));
      return OpenChecked(file);
    }
  } catch (const PrefsError& error) {
    Log::Error(fmt::format("prefs: cannot open {} ({}); settings live in memory and nothing will "
                           "be saved this run",
                           file.string(), error.what()));
    std::unique_ptr<PrefsStore> store(new PrefsStore(file, nullptr, {}));
    // This reason is what makes Save fail; a store from InMemory has no database either, but
    // leaves it empty and its saves succeed.
    store->unavailable_ = error.what();
    return store;
  }
}

std::unique_ptr<PrefsStore> PrefsStore::OpenChecked(const std::filesystem::path& file) {
  auto database = PrefsDatabase::Open(file);
  // Read before the store exists: if this throws, unwinding destroys the database object before
  // Open's handler starts to move the file.
  auto values = database->ReadAll();
  return std::unique_ptr<PrefsStore>(new PrefsStore(file, std::move(database), std::move(values)));
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore({}, nullptr, {}));
}

PrefsStore::PrefsStore(std::filesystem::path file, std::unique_ptr<PrefsDatabase> database,
                       PrefsValues values)
    : file_(std::move(file)), database_(std::move(database)), values_(std::move(values)) {}

PrefsStore::~PrefsStore() = default;

void PrefsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  return Get(key, defaultValue);
}
float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  return Get(key, defaultValue);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get(key, defaultValue);
}

bool PrefsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Deleting a key that is not there marks nothing, so it adds no work to the next batch.
  if (values_.erase(key)) changedKeys_.insert(key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // The flag covers every earlier change: Set a, DeleteAll, Set b leaves a batch with deleteAll
  // and b alone.
  changedKeys_.clear();
  deleteAllPending_ = true;
}

bool PrefsStore::Save() {
  std::lock_guard saving(saveMutex_);
  if (!unavailable_.empty()) {
    Log::Error(fmt::format("prefs: settings not saved; {} could not be opened ({})", file_.string(),
                           unavailable_));
    return false;
  }
  PrefsBatch batch = TakePending();
  // The batch is taken even without a database, so the marks of a store in memory are cleared at
  // each save. TakePending has released mutex_ by now, which lets other threads go on during the
  // commit.
  if (!database_ || batch.Empty()) return true;
  try {
    database_->Commit(batch);
    return true;
  } catch (const PrefsError& error) {
    Log::Error(fmt::format("prefs: saving {} failed ({}); the changes wait for the next save",
                           file_.string(), error.what()));
    ReturnPending(batch);
    return false;
  }
}

void PrefsStore::Put(const std::string& key, PrefsValue value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(key, std::move(value));
  changedKeys_.insert(key);
}

template <class T> T PrefsStore::Get(const std::string& key, const T& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // Nothing is converted: a key set to the int 1 gives GetFloat a null pointer here, and so its
  // default.
  auto* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

// Each changed key goes with its value of now, so a batch never replays a stale write.
PrefsBatch PrefsStore::TakePending() {
  std::lock_guard lock(mutex_);
  PrefsBatch batch{std::exchange(deleteAllPending_, false), {}};
  batch.changes.reserve(changedKeys_.size());
  for (auto& key : changedKeys_) {
    auto found = values_.find(key);
    // A key that has left the map travels as nullopt, which stands for its deletion.
    batch.changes.emplace_back(
        key, found == values_.end() ? std::nullopt : std::optional<PrefsValue>(found->second));
  }
  changedKeys_.clear();
  return batch;
}

// Marking the keys changed again is enough: the next batch reads their values of then, which
// already include anything written while this Save was failing.
void PrefsStore::ReturnPending(const PrefsBatch& batch) {
  std::lock_guard lock(mutex_);
  // Combined, not assigned, so a DeleteAll made while the commit was failing is kept. A key of the
  // failed batch which that call removed is marked again and then goes as nullopt.
  deleteAllPending_ = deleteAllPending_ || batch.deleteAll;
  for (auto& change : batch.changes)
    changedKeys_.insert(change.first);
}

} // namespace engine

/*
 * Keeps the settings stores in one static state guarded by a mutex and forwards the plain set, get
 * and delete calls to the main store. Store makes an in-memory main store when none is installed,
 * so these calls work before OpenInDataFolder. The mutex covers finding, opening and replacing
 * stores, not the work done on them afterwards.
 */
#include "engine/platform/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct PrefsState {
  std::mutex mutex;
  std::unique_ptr<PrefsStore> main;
  std::map<std::string, std::unique_ptr<PrefsStore>> named;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// The name becomes part of a file name: nothing in it may lead out of the data folder.
bool IsSafeName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::unique_ptr<PrefsStore> OpenNamed(const std::string& name, bool besideMainFile) {
  if (!IsSafeName(name)) {
    Log::Error(fmt::format("prefs: store name '{}' refused (letters, digits, '_' and '-' only); "
                           "it is kept in memory",
                           name));
    return PrefsStore::InMemory();
  }
  // Follows the main store, so a game running without a settings file creates none here either.
  if (!besideMainFile) return PrefsStore::InMemory();
  return PrefsStore::Open(DataFolder::Path() / (name + ".prefs.db"));
}

} // namespace

void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

// The returned reference outlives the lock; it is valid until Install or Reset removes the main
// store.
PrefsStore& Prefs::Store() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.main) state.main = PrefsStore::InMemory();
  return *state.main;
}

// Destroys the previous main store, which ends references taken from Store. After a null pointer
// the next Store call starts an empty store in memory.
void Prefs::Install(std::unique_ptr<PrefsStore> main) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.main = std::move(main);
}

void Prefs::OpenInDataFolder() { Install(PrefsStore::Open(DataFolder::Path() / "prefs.db")); }

PrefsStore& Prefs::Named(const std::string& name) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto& store = state.named[name];
  // The choice between file and memory is made on first use, so a name asked for before
  // OpenInDataFolder stays in memory until Reset. The store of a refused name is kept the same
  // way, so its error is not logged on each call.
  if (!store) store = OpenNamed(name, state.main && state.main->IsPersistent());
  return *store;
}

void Prefs::Reset() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.main.reset();
  state.named.clear();
}

} // namespace engine

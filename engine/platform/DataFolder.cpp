/*
 * Works out the data folder, creates it when first asked for and hands out its path. Path and Set
 * share one static state under a mutex; Set only records the choice, and the next Path call does
 * the creating. Default touches no shared state, so Path can call it while holding the lock.
 */
#include "engine/platform/DataFolder.hpp"

#include "engine/core/Log.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct FolderState {
  std::mutex mutex;
  std::filesystem::path folder;
  bool created = false;
};

FolderState& State() {
  static FolderState state;
  return state;
}

// The XDG rules ignore unset, empty and relative values alike.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  std::filesystem::path path(value);
  // An empty value makes an empty path, which is not absolute, so it needs no test of its own.
  return path.is_absolute() ? path : std::filesystem::path();
}

void Create(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Confirms the result, so a path taken by something other than a folder is reported even without
  // an error code.
  if (error || !std::filesystem::is_directory(folder, error)) {
    Log::Error(fmt::format("data folder: cannot create {} ({})", folder.string(),
                           error ? error.message() : "not a directory"));
  }
}

} // namespace

std::filesystem::path DataFolder::Default() {
  if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "convoy";
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) {
    return home / ".local" / "share" / "convoy";
  }
  // No home at all (a bare service account): keep the files beside the working directory.
  return "convoy";
}

std::filesystem::path DataFolder::Path() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.folder.empty()) state.folder = Default();
  if (!state.created) {
    // Set before the attempt, so a failed creation is logged once and not repeated until Set is
    // called.
    state.created = true;
    Create(state.folder);
  }
  return state.folder;
}

void DataFolder::Set(std::filesystem::path folder) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
  state.created = false;
}

} // namespace engine

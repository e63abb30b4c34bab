/*
 * Holds one process-wide folder path behind a mutex and does the file work under it. Both writers
 * go through WithFolder, which keeps the lock until the file work ends. The reader takes the lock
 * only to copy the path, then reads without it.
 */
#include "sdk/DataFolder.hpp"

#include "engine/core/FileBytes.hpp"

#include <fstream>
#include <mutex>

namespace sdk {
namespace {

struct FolderState {
  std::mutex mutex;
  std::filesystem::path folder;
};

FolderState& State() {
  static FolderState state;
  return state;
}

// Runs `write` on the data folder, made when missing, with the folder's lock held; nothing
// without a folder.
template <class Write> void WithFolder(Write&& write) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.folder.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(state.folder, ignored);
  // The mutex is not recursive, so `write` must use the path it is given; calling DataFolder() or
  // another writer from inside it would deadlock.
  write(state.folder);
}

} // namespace

void SetDataFolder(std::filesystem::path folder) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
}

std::filesystem::path DataFolder() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.folder;
}

void AppendToDataFile(const std::string& fileName, std::string_view line) {
  // Held while writing, so lines from different threads never interleave.
  WithFolder([&](const std::filesystem::path& folder) {
    std::ofstream file(folder / fileName, std::ios::app | std::ios::binary);
    file << line << '\n';
  });
}

void WriteDataFile(const std::string& fileName, std::string_view text) {
  WithFolder([&](const std::filesystem::path& folder) {
    const auto target = folder / fileName;
    auto written = target;
    written += ".new";
    {
      // The inner scope closes the stream before the rename. A failed open, write or flush returns
      // early, leaving the target with its old text.
      std::ofstream file(written, std::ios::trunc | std::ios::binary);
      file << text;
      if (!file.flush()) return;
    }
    std::error_code ignored;
    std::filesystem::rename(written, target, ignored);
  });
}

std::optional<std::string> ReadDataFile(const std::string& fileName) {
  const auto folder = DataFolder();
  if (folder.empty()) return std::nullopt;
  return engine::ReadFileBytes(folder / fileName);
}

} // namespace sdk

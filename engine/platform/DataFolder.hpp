#pragma once
#include <filesystem>

namespace engine {

// The folder where the game keeps its files: settings, analytics, logs. Thread-safe.
class DataFolder {
public:
  // The folder in use (Set, else Default); created on first use, with an error logged when it
  // cannot be.
  static std::filesystem::path Path();
  // Chooses the folder (the player's --data-dir, tests); an empty path returns to Default().
  static void Set(std::filesystem::path folder);
  // $XDG_DATA_HOME/convoy, else $HOME/.local/share/convoy.
  static std::filesystem::path Default();
};

} // namespace engine

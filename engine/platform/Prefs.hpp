#pragma once
#include "engine/platform/PrefsStore.hpp"

#include <memory>
#include <string>

namespace engine {

// The settings the game reads and writes: a static front for the main store, plus named stores
// beside it (the Android default preferences, "android_default", that the consent code reads).
// Until a store is installed the main store lives in memory.
class Prefs {
public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();

  static PrefsStore& Store();
  static void Install(std::unique_ptr<PrefsStore> main);
  // Installs DataFolder::Path()/prefs.db as the main store.
  static void OpenInDataFolder();
  // The store <name>.prefs.db in the data folder when the main store is a file, else one in
  // memory; opened on first use and the same store afterwards. A name other than letters, digits,
  // '_' and '-' is refused with a logged error and gets a store in memory.
  static PrefsStore& Named(const std::string& name);
  // Drops every store unsaved (tests). No other thread may hold a store across the call.
  static void Reset();
};

} // namespace engine

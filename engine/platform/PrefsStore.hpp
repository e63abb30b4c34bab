#pragma once
#include "engine/platform/PrefsDatabase.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

namespace engine {

// One key-value settings store: int, float and string values, one type a key (the latest Set
// wins). Reads and writes work on memory; Save commits every change since the last Save to the
// file in one transaction, so the file only ever holds whole saves. Thread-safe.
class PrefsStore {
public:
  // Reads the whole file once, after checking it. A file that is not a settings database, or a
  // damaged one, is kept beside it under another name (prefs.db.damaged) with a warning, and a
  // fresh file takes its place. When the file cannot be opened at all the error is logged and
  // the store lives in memory, so the game goes on, but every Save fails. ":memory:" asks for a
  // store in memory on purpose; its saves succeed.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  static std::unique_ptr<PrefsStore> InMemory();
  ~PrefsStore();

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // A missing key, or one holding another type, reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // False when the file refused the commit, or could not be opened: the error is logged and the
  // changes wait for the next Save. Other threads keep reading and writing while a Save is on
  // disk.
  bool Save();
  // False for a store in memory, including one whose file could not be opened.
  bool IsPersistent() const { return database_ != nullptr; }

private:
  PrefsStore(std::filesystem::path file, std::unique_ptr<PrefsDatabase> database,
             PrefsValues values);
  static std::unique_ptr<PrefsStore> OpenChecked(const std::filesystem::path& file);
  void Put(const std::string& key, PrefsValue value);
  template <class T> T Get(const std::string& key, const T& defaultValue) const;
  PrefsBatch TakePending();
  void ReturnPending(const PrefsBatch& batch);

  const std::filesystem::path file_;
  std::string unavailable_; // why the file could not be opened; empty when it was
  const std::unique_ptr<PrefsDatabase> database_;
  std::mutex saveMutex_; // one Save at a time; the only user of database_
  mutable std::mutex mutex_;
  PrefsValues values_;
  std::unordered_set<std::string> changedKeys_;
  bool deleteAllPending_ = false;
};

} // namespace engine

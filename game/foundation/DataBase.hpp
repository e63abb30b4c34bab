#pragma once
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"

#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>

namespace DataManagementX {

// Makes a record type its own global instance, kept as one JSON text in the settings store. T
// derives from DataBase<T>, has a parameterless constructor that builds its defaults, a
// descriptor of its stored fields, and names itself in `kFullTypeName` (namespace and name), from
// which the store key is made.
template <class T> class DataBase {
public:
  // The record of the run, loaded from the store on first use.
  static T& Instance() {
    if (!m_Data) Load();
    return *m_Data;
  }

  // Replaces the record of the run with the stored one, or with the defaults (stored at once)
  // when the store has none.
  static void Load() {
    const std::string key = Data_Key();
    if (!engine::Prefs::HasKey(key)) return LoadDefaults(key);
    auto record = std::make_unique<T>();
    const std::string text = engine::Prefs::GetString(key);
    if (auto refusal = Refusal(engine::JsonRecord::Read(text, *record))) {
      // The unreadable text stays in the store, so nothing is lost until someone saves.
      engine::Log::Error(fmt::format(
          "{} ------ Unreadable ({}): the defaults are in use; the stored text stays until the "
          "next Save",
          key, *refusal));
      m_Data = std::make_unique<T>();
      return;
    }
    m_Data = std::move(record);
    engine::Log::Info(key + " ------ Loaded \n\n " + engine::Prefs::GetString(key));
  }

  // Writes the whole record of the run into the store; the store reaches the disk when the
  // engine saves it.
  static void Save() {
    const std::string key = Data_Key();
    engine::Prefs::SetString(key, engine::JsonRecord::Write(Instance()));
    engine::Log::Info(key + " ------ Saved \n\n " + engine::Prefs::GetString(key));
  }

  static void Override_Data(const T& value) {
    m_Data = std::make_unique<T>(value);
    Save();
  }

  // Forgets the record of the run, as a new process would (tests).
  static void ResetForTests() { m_Data.reset(); }

private:
  static std::string Data_Key() { return fmt::format("{}_PrefsKey", T::kFullTypeName); }

  static void LoadDefaults(const std::string& key) {
    engine::Log::Info(key + " ------ Not Found!");
    m_Data = std::make_unique<T>();
    Save();
  }

  // Why a stored text cannot become the record, or none. A top-level member the text lacks keeps
  // its default, but an array entry that lacks members would be half invented: refused whole.
  static std::optional<std::string> Refusal(const engine::JsonReadResult& result) {
    if (!result.ok()) return result.error;
    for (auto& member : result.missing)
      if (member.find('[') != std::string::npos) return "lacks " + member;
    return std::nullopt;
  }

  static inline std::unique_ptr<T> m_Data;
};

} // namespace DataManagementX

#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsValues = std::unordered_map<std::string, PrefsValue>;

// What one Save commits: an optional wipe first, then each changed key's latest value (none when
// the key was deleted).
struct PrefsBatch {
  bool deleteAll = false;
  std::vector<std::pair<std::string, std::optional<PrefsValue>>> changes;

  bool Empty() const { return !deleteAll && changes.empty(); }
};

// A failed SQLite call; the message carries SQLite's own reason.
class PrefsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The file is not a settings database, or a damaged one: it fails SQLite's quick check.
class PrefsDamagedError : public PrefsError {
public:
  using PrefsError::PrefsError;
};

// The SQLite file behind a settings store: one table of (key, kind, value) rows. The file runs in
// WAL mode with full sync, so a commit is all or nothing even when the process dies inside it, and
// it is on disk once Commit returns. Not thread-safe: its store serialises the calls.
class PrefsDatabase {
public:
  // How long a commit waits for another writer's lock before it fails.
  static constexpr int kBusyTimeoutMs = 2000;

  // Opens the file, creating it (not its folder) when missing, and checks it. Throws
  // PrefsDamagedError for a file that is not a database or fails the check, else PrefsError.
  static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& file);
  ~PrefsDatabase();

  // Every stored key; rows of a kind this build does not know are skipped. Throws PrefsError.
  PrefsValues ReadAll();
  // One transaction; on PrefsError nothing of the batch is written.
  void Commit(const PrefsBatch& batch);

private:
  struct Closer {
    void operator()(sqlite3* connection) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;
  using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

  explicit PrefsDatabase(Connection connection);
  static Connection Connect(const std::filesystem::path& file, const std::string& schema);
  static void CreateWhole(const std::filesystem::path& file);
  Statement Prepare(const char* sql);
  void Run(const Statement& statement);
  void Write(const std::string& key, const std::optional<PrefsValue>& value);
  void Check(int result, const char* what);
  void QuickCheck();
  [[noreturn]] static void Throw(int result, const std::string& message);

  Connection connection_;
  Statement begin_, commit_, rollback_, replace_, erase_, eraseAll_;
};

} // namespace engine

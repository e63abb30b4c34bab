#include "engine/platform/PrefsDatabase.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {
namespace {

// Stored in the kind column; part of the file format, so never renumbered.
enum Kind { IntKind = 0, FloatKind = 1, StringKind = 2 };

constexpr const char* kTable = "CREATE TABLE IF NOT EXISTS prefs ("
                               "  key TEXT PRIMARY KEY NOT NULL,"
                               "  kind INTEGER NOT NULL,"
                               "  value"
                               ") WITHOUT ROWID;";
const std::string kSchema =
    std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;") + kTable;
// Nothing of a file being made needs to reach the disk before the file is whole.
const std::string kFreshSchema =
    std::string("PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;") + kTable;

// Columns of the select in ReadAll and parameters of the replace statement alike.
enum Column { KeyColumn = 0, KindColumn = 1, ValueColumn = 2 };

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its length, so that the length counts the UTF-8 bytes just
  // returned. Using that length keeps zero bytes inside a text.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

std::optional<PrefsValue> ColumnValue(sqlite3_stmt* statement) {
  switch (sqlite3_column_int(statement, KindColumn)) {
  case IntKind:
    return sqlite3_column_int(statement, ValueColumn);
  case FloatKind:
    // SQLite turns a NaN into NULL on the way in.
    if (sqlite3_column_type(statement, ValueColumn) == SQLITE_NULL) return std::nanf("");
    return static_cast<float>(sqlite3_column_double(statement, ValueColumn));
  case StringKind:
    return ColumnText(statement, ValueColumn);
  }
  return std::nullopt;
}

bool IsDamage(int result) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = result & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Kind KindOf(const PrefsValue& value) {
  if (std::holds_alternative<int>(value)) return IntKind;
  if (std::holds_alternative<float>(value)) return FloatKind;
  return StringKind;
}

// Parameters count from 1, columns from 0.
int BindText(sqlite3_stmt* statement, Column column, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the bind.
  return sqlite3_bind_text64(statement, column + 1, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, const PrefsValue& value) {
  if (auto* number = std::get_if<int>(&value)) {
    return sqlite3_bind_int(statement, ValueColumn + 1, *number);
  }
  if (auto* number = std::get_if<float>(&value)) {
    return sqlite3_bind_double(statement, ValueColumn + 1, *number);
  }
  return BindText(statement, ValueColumn, std::get<std::string>(value));
}

[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path) {
  throw PrefsError(fmt::format("{} {}: {}", what, path.string(), std::strerror(errno)));
}

void Sync(const std::filesystem::path& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) ThrowSystemError("cannot open", path);
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) ThrowSystemError("cannot sync", path);
}

} // namespace

void PrefsDatabase::Closer::operator()(sqlite3* connection) const { sqlite3_close(connection); }
void PrefsDatabase::Closer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PrefsDatabase::Connection PrefsDatabase::Connect(const std::filesystem::path& file,
                                                 const std::string& schema) {
  sqlite3* raw = nullptr;
  int result =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection connection(raw);
  if (!raw) throw PrefsError(sqlite3_errstr(result));
  if (result == SQLITE_OK) result = sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (result == SQLITE_OK) result = sqlite3_exec(raw, schema.c_str(), nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) Throw(result, sqlite3_errmsg(raw));
  return connection;
}

// A store that does not exist yet is made whole under another name and linked into place in one
// step: a crash while it is made leaves no half-made store, and it costs two syncs where making
// it in place (switching the new file to WAL, then writing its table) costs seven.
void PrefsDatabase::CreateWhole(const std::filesystem::path& file) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  std::error_code ignored;
  for (const char* leftover : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(fresh.string() + leftover, ignored); // of a run that died here
  Connect(fresh, kFreshSchema); // closed at once, its WAL folded into the file
  Sync(fresh, O_RDONLY);
  // Another process that made the store meanwhile keeps its own.
  if (::link(fresh.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    std::error_code moved;
    std::filesystem::rename(fresh, file, moved); // a file system without links
    if (moved)
      throw PrefsError(fmt::format("cannot create {}: {}", file.string(), moved.message()));
  }
  std::filesystem::remove(fresh, ignored);
  Sync(file.parent_path().empty() ? "." : file.parent_path(), O_RDONLY | O_DIRECTORY);
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::filesystem::path& file) {
  std::error_code missing;
  if (file != ":memory:" && !std::filesystem::exists(file, missing) && !missing) CreateWhole(file);
  std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(Connect(file, kSchema)));
  database->QuickCheck();
  return database;
}

// A damaged file can still open and read without an error, its rows partly gone.
void PrefsDatabase::QuickCheck() {
  auto check = Prepare("PRAGMA quick_check");
  int result = sqlite3_step(check.get());
  if (result != SQLITE_ROW) Check(result, "quick check");
  std::string verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") throw PrefsDamagedError("quick check: " + verdict);
}

// connection_ must be initialised first because Prepare uses it, and destroyed last because
// sqlite3_close refuses while statements remain. The order of the members in the class provides
// both.
PrefsDatabase::PrefsDatabase(Connection connection)
    : connection_(std::move(connection)), begin_(Prepare("BEGIN IMMEDIATE")),
      commit_(Prepare("COMMIT")), rollback_(Prepare("ROLLBACK")),
      replace_(Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)")),
      erase_(Prepare("DELETE FROM prefs WHERE key = ?1")), eraseAll_(Prepare("DELETE FROM prefs")) {
}

PrefsDatabase::~PrefsDatabase() = default;

PrefsValues PrefsDatabase::ReadAll() {
  auto select = Prepare("SELECT key, kind, value FROM prefs");
  PrefsValues values;
  int result;
  while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (auto value = ColumnValue(select.get())) {
      values.emplace(ColumnText(select.get(), KeyColumn), std::move(*value));
    }
  }
  // A loop ended by an error throws here, so a partly read set of values is not returned.
  Check(result, "read");
  return values;
}

void PrefsDatabase::Commit(const PrefsBatch& batch) {
  // BEGIN IMMEDIATE takes the write lock at once, so the wait for another writer happens before
  // any change. It stands outside the try because a failure here leaves nothing to roll back.
  Run(begin_);
  try {
    // The wipe goes first so that the batch's own changes survive it: deleteAll with volume = 3
    // leaves just volume.
    if (batch.deleteAll) Run(eraseAll_);
    for (auto& [key, value] : batch.changes) {
      Write(key, value);
    }
    Run(commit_);
  } catch (const PrefsError&) {
    // A failed COMMIT may have ended the transaction itself.
    if (!sqlite3_get_autocommit(connection_.get())) {
      // Stepped directly instead of through Run, so a failing rollback cannot throw and hide the
      // first error.
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    }
    throw;
  }
}

// Both statements take the key as ?1. Bindings survive a reset, so each call binds all parameters
// of its statement again.
void PrefsDatabase::Write(const std::string& key, const std::optional<PrefsValue>& value) {
  auto& statement = value ? replace_ : erase_;
  Check(BindText(statement.get(), KeyColumn, key), "bind key");
  if (value) {
    Check(sqlite3_bind_int(statement.get(), KindColumn + 1, KindOf(*value)), "bind kind");
    Check(BindValue(statement.get(), *value), "bind value");
  }
  Run(statement);
}

PrefsDatabase::Statement PrefsDatabase::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  Check(sqlite3_prepare_v3(connection_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr),
        sql);
  return Statement(raw);
}

// Leaves the statement ready for its next use, failed or not.
void PrefsDatabase::Run(const Statement& statement) {
  int result = sqlite3_step(statement.get());
  // Copied before the reset, because later calls on the connection may replace the message.
  std::string error = result == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.get());
  sqlite3_reset(statement.get());
  if (result != SQLITE_DONE)
    Throw(result, fmt::format("{}: {}", sqlite3_sql(statement.get()), error));
}

void PrefsDatabase::Check(int result, const char* what) {
  if (result == SQLITE_OK || result == SQLITE_DONE) return;
  Throw(result, fmt::format("{}: {}", what, sqlite3_errmsg(connection_.get())));
}

void PrefsDatabase::Throw(int result, const std::string& message) {
  if (IsDamage(result)) throw PrefsDamagedError(message);
  throw PrefsError(message);
}

} // namespace engine

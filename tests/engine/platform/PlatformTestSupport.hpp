#pragma once
#include <atomic>
#include <filesystem>
#include <fmt/format.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace engine::test {

// A fresh folder under the system temp folder, removed with its contents at the end.
class TempFolder {
public:
  TempFolder() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  static std::string UniqueName() {
    static std::atomic<int> counter;
    return fmt::format("convoy-test-{}-{}-{}", getpid(), counter++, std::random_device{}());
  }

  std::filesystem::path path_;
};

// A second, raw connection to a store's file: what another process would see.
class RawConnection {
public:
  explicit RawConnection(const std::filesystem::path& file) {
    sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~RawConnection() { sqlite3_close(connection_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // The first column of the first row, or SQLite's error message.
  std::string Query(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(connection_);
    }
    int result = sqlite3_step(statement);
    std::string answer = result == SQLITE_ROW    ? ColumnText(statement)
                         : result == SQLITE_DONE ? ""
                                                 : sqlite3_errmsg(connection_);
    sqlite3_finalize(statement);
    return answer;
  }

private:
  static std::string ColumnText(sqlite3_stmt* statement) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    return text ? text : "";
  }

  sqlite3* connection_ = nullptr;
};

} // namespace engine::test

/*
 * Checks how the data folder is chosen, when it is created, and what happens when it cannot be.
 * The choice and the environment variables are both shared by the whole process, so the fixture
 * drops the choice after each test and ScopedEnv puts the variables back. Set only records a path;
 * the folder appears when Path is called.
 */
#include "engine/platform/DataFolder.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace engine {
namespace {

using test::TempFolder;

// Sets (or, given nullopt, unsets) an environment variable for its lifetime.
class ScopedEnv {
public:
  // The old value is copied into a string before Apply runs, because setenv may invalidate the
  // pointer getenv returned. If the variable was not set, `old_` stays nullopt and the destructor
  // unsets it again.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  void Apply(const std::optional<std::string>& value) {
    // The 1 tells setenv to overwrite; with 0 an existing value would stay in place.
    value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
  }

  // Only the pointer is kept, so the name must outlive this object; the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
  // This body runs before `temp_` is destroyed, so the choice is dropped before its folder is
  // removed.
  ~DataFolderTest() override { DataFolder::Set({}); }
  TempFolder temp_;
};

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::filesystem::path expected;
  };
  // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty and relative values all
  // fall back to .local/share under HOME.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/convoy"},
      {std::nullopt, "/h", "/h/.local/share/convoy"},
      {"", "/h", "/h/.local/share/convoy"},
      {"relative/data", "/h", "/h/.local/share/convoy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(DataFolder::Default(), c.expected);
  }
}

TEST_F(DataFolderTest, PathCreatesTheChosenFolderAndEmptyReturnsToDefault) {
  auto chosen = temp_ / "nested" / "data";
  DataFolder::Set(chosen);
  EXPECT_FALSE(std::filesystem::exists(chosen));
  EXPECT_EQ(DataFolder::Path(), chosen);
  EXPECT_TRUE(std::filesystem::is_directory(chosen));

  // Points the default into the temp folder, so that Path creates its folder there and not in the
  // user's home.
  ScopedEnv xdg("XDG_DATA_HOME", temp_.Path().string());
  DataFolder::Set({});
  EXPECT_EQ(DataFolder::Path(), temp_ / "convoy");
  EXPECT_TRUE(std::filesystem::is_directory(temp_ / "convoy"));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLogged) {
  std::ofstream(temp_ / "file") << "in the way";
  // The first path is itself a regular file, the second needs a folder beneath one. Path still
  // returns the chosen path in both cases and logs an error naming it.
  for (auto blocked : {temp_ / "file", temp_ / "file" / "sub"}) {
    SCOPED_TRACE(blocked);
    ScopedLogCapture log;
    DataFolder::Set(blocked);
    EXPECT_EQ(DataFolder::Path(), blocked);
    EXPECT_TRUE(log->Contains(LogLevel::Error, blocked.string()));
  }
}

} // namespace
} // namespace engine

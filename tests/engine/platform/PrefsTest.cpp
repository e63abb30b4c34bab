/*
 * Checks the settings that the whole program shares through static calls. Until OpenInDataFolder
 * is called, the main store and the named ones live in memory; afterwards each is a file of its
 * own in the data folder. Reset drops the open stores, so Reset followed by OpenInDataFolder acts
 * as a new run of the program. The fixture starts and ends each test with a Reset and points the
 * data folder at a temp folder.
 */
#include "engine/platform/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TempFolder;

class PrefsTest : public ::testing::Test {
protected:
  PrefsTest() {
    Prefs::Reset();
    DataFolder::Set(data_.Path());
  }
  ~PrefsTest() override {
    // Runs before `data_` is destroyed, so the stores are let go while their folder still exists.
    Prefs::Reset();
    DataFolder::Set({});
  }

  TempFolder data_;
};

TEST_F(PrefsTest, WithoutInstallSettingsLiveInMemoryUntilReset) {
  Prefs::SetInt("lives", 3);
  EXPECT_EQ(Prefs::GetInt("lives"), 3);
  EXPECT_FALSE(Prefs::Store().IsPersistent());
  // A store that was meant to live in memory reports success, although nothing is written; the
  // folder is still empty at the end.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::Named("android_default").IsPersistent());
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("lives"));
  EXPECT_TRUE(std::filesystem::is_empty(data_.Path()));
}

TEST_F(PrefsTest, DataFolderStoreKeepsSettingsAcrossRuns) {
  Prefs::OpenInDataFolder();
  Prefs::SetInt("level", 4);
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("progress", "{}");
  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_TRUE(std::filesystem::exists(data_ / "prefs.db"));

  // From here the values can come only from the file, as the memory of the first run is gone.
  Prefs::Reset();
  Prefs::OpenInDataFolder();
  EXPECT_EQ(Prefs::GetInt("level"), 4);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("progress"), "{}");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::Store().HasKey("level"));
}

TEST_F(PrefsTest, NamedStoreIsItsOwnFileBesideTheMainOne) {
  Prefs::OpenInDataFolder();
  auto& android = Prefs::Named("android_default");
  // Compares addresses: asking for the same name again must return the same store, not a second
  // one over the same file.
  EXPECT_EQ(&Prefs::Named("android_default"), &android);
  android.SetString("IABTCF_TCString", "consent");
  ASSERT_TRUE(android.Save());
  EXPECT_FALSE(Prefs::HasKey("IABTCF_TCString"));
  EXPECT_TRUE(std::filesystem::exists(data_ / "android_default.prefs.db"));

  Prefs::Reset();
  Prefs::OpenInDataFolder();
  // The store is looked up again after the Reset and not read through `android`, which refers to
  // the one from before it.
  EXPECT_EQ(Prefs::Named("android_default").GetString("IABTCF_TCString"), "consent");
}

TEST_F(PrefsTest, NamedRefusesNamesThatCouldLeaveTheFolder) {
  struct Case {
    std::string name;
    bool allowed;
  };
  // Letters, digits, "-" and "_" pass. The empty name, dots, slashes, spaces and letters outside
  // ASCII are refused.
  const Case cases[] = {{"android_default", true},
                        {"A-1_z", true},
                        {"", false},
                        {"../escape", false},
                        {"a/b", false},
                        {".", false},
                        {"a.b", false},
                        {"sp ace", false},
                        {"ünï", false}};
  // The data folder sits one level down, so a file made for "../escape" would land in `data_`,
  // where the checks at the end would find it.
  auto sub = data_ / "sub";
  DataFolder::Set(sub);
  Prefs::OpenInDataFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture log;
    auto& store = Prefs::Named(c.name);
    EXPECT_EQ(store.IsPersistent(), c.allowed);
    // A refused name logs one error and still yields a usable store, but one in memory, whose Save
    // succeeds without a file.
    EXPECT_EQ(log->Count(LogLevel::Error), c.allowed ? 0u : 1u);
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(std::filesystem::exists(sub / "A-1_z.prefs.db"));
  EXPECT_FALSE(std::filesystem::exists(data_ / "escape.prefs.db"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_.Path()), {}), 1); // just sub
}

} // namespace
} // namespace engine

/*
 * Exercises a preferences store mainly by setting values, saving them and reading them back
 * through a newly opened store, so that the answers come from the SQLite file and not from the
 * first store's memory. The fixture gives each test its own temporary folder, and its stores are
 * closed by reset, by reassignment or at the end of a scope. A raw SQLite connection plays the
 * outsider: it holds the write lock, inserts rows in bulk or checks the file's integrity. The
 * tests for damaged, blocked and leftover files prepare the folder before opening the store, then
 * judge the outcome by the captured log and by what lies on disk.
 */
#include "engine/platform/PrefsStore.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"

#include <climits>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace engine {
namespace {

using test::RawConnection;
using test::TempFolder;

class PrefsStoreTest : public ::testing::Test {
protected:
  // The caller owns the result, and nothing stops a second store from being opened on the same
  // file while the first still lives. A store that is not persistent fails the test but is still
  // returned, so the test runs on.
  std::unique_ptr<PrefsStore> OpenFile() {
    auto store = PrefsStore::Open(file_);
    EXPECT_TRUE(store->IsPersistent());
    return store;
  }

  // Must stay declared before file_, whose initializer reads it.
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "prefs.db";
};

// One way of writing "k" and what each getter must then return. An int 7 gives has = true and
// asInt = 7, while asFloat and asString hold the defaults passed by ExpectReads.
struct TypeCase {
  const char* name;
  std::function<void(PrefsStore&)> write;
  bool has;
  int asInt;
  float asFloat;
  std::string asString;
};

// Read with defaults -1, -1.5 and "def": a value of another type must read as the default.
void ExpectReads(const PrefsStore& store, const TypeCase& c) {
  EXPECT_EQ(store.HasKey("k"), c.has);
  EXPECT_EQ(store.GetInt("k", -1), c.asInt);
  // Compared exactly, so 0.1f has to survive the trip through the file without any rounding.
  EXPECT_EQ(store.GetFloat("k", -1.5f), c.asFloat);
  EXPECT_EQ(store.GetString("k", "def"), c.asString);
}

TEST_F(PrefsStoreTest, EachKeyReadsOnlyAsItsLatestTypeInMemoryAndAfterReopen) {
  const TypeCase cases[] = {
      {"missing", [](PrefsStore&) {}, false, -1, -1.5f, "def"},
      {"int", [](PrefsStore& s) { s.SetInt("k", 7); }, true, 7, -1.5f, "def"},
      {"int limits", [](PrefsStore& s) { s.SetInt("k", INT_MIN); }, true, INT_MIN, -1.5f, "def"},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 0.1f); }, true, -1, 0.1f, "def"},
      {"string", [](PrefsStore& s) { s.SetString("k", "v"); }, true, -1, -1.5f, "v"},
      {"empty string beats the default", [](PrefsStore& s) { s.SetString("k", ""); }, true, -1,
       -1.5f, ""},
      {"int replaced by string",
       [](PrefsStore& s) {
         s.SetInt("k", 7);
         s.SetString("k", "v");
       },
       true, -1, -1.5f, "v"},
      {"string replaced by float",
       [](PrefsStore& s) {
         s.SetString("k", "v");
         s.SetFloat("k", 2.5f);
       },
       true, -1, 2.5f, "def"},
      {"deleted",
       [](PrefsStore& s) {
         s.SetInt("k", 7);
         s.DeleteKey("k");
       },
       false, -1, -1.5f, "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the "k" of the previous case out of this one; the stores of that case are already
    // closed here.
    std::filesystem::remove(file_);
    auto store = OpenFile();
    c.write(*store);
    ExpectReads(*store, c);
    ASSERT_TRUE(store->Save());
    store.reset();
    // The temporary store lives until the call returns, then closes before the next case removes
    // the file.
    ExpectReads(*OpenFile(), c);
  }
  auto store = PrefsStore::InMemory();
  EXPECT_EQ(store->GetInt("none"), 0);
  EXPECT_EQ(store->GetFloat("none"), 0.0f);
  EXPECT_EQ(store->GetString("none"), "");
}

TEST_F(PrefsStoreTest, WritesReachTheFileOnlyWithSave) {
  {
    auto store = OpenFile();
    store->SetInt("saved", 1);
    ASSERT_TRUE(store->Save());
    // Neither this overwrite nor the new key is saved before the block destroys the store, so
    // closing must not save by itself: "saved" reads 1 afterwards, not 2.
    store->SetInt("saved", 2);
    store->SetString("unsaved", "lost");
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_FALSE(store->HasKey("unsaved"));
  store->SetString("unsaved", "kept");
  ASSERT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(OpenFile()->GetString("unsaved"), "kept");
}

TEST_F(PrefsStoreTest, DeletesSurviveSaveAndReopen) {
  auto store = OpenFile();
  for (auto key : {"a", "b", "c"})
    store->SetInt(key, 1);
  ASSERT_TRUE(store->Save());
  store->DeleteKey("a");
  ASSERT_TRUE(store->Save());
  // The new store is opened before the assignment destroys the old one, so both briefly have the
  // file open. Nothing is lost, as the old one has just saved.
  store = OpenFile();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));

  // Never saved before the wipe, so DeleteAll has to drop pending writes as well as the stored
  // rows "b" and "c".
  store->SetInt("before wipe", 1);
  store->DeleteAll();
  store->SetInt("c", 2); // written again after the wipe
  store->SetInt("d", 3);
  ASSERT_TRUE(store->Save());
  store = OpenFile();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("before wipe"));
  EXPECT_EQ(store->GetInt("c"), 2);
  EXPECT_EQ(store->GetInt("d"), 3);
}

TEST_F(PrefsStoreTest, FailedSaveIsLoggedAndItsChangesGoWithTheNextSave) {
  auto store = OpenFile();
  store->SetInt("old", 1);
  ASSERT_TRUE(store->Save());
  store->DeleteAll();
  store->SetString("new", "N");
  {
    // Leaving the block closes this connection, which rolls back its open transaction and frees
    // the lock for the next Save.
    RawConnection other(file_); // holds the write lock, as another process could
    ASSERT_EQ(other.Query("BEGIN IMMEDIATE"), "");
    ScopedLogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log->Contains(LogLevel::Error, file_.string()));
    // Set after the failed Save, so the next one must write the wipe, "new" and this key together.
    store->SetInt("meanwhile", 5);
  }
  ASSERT_TRUE(store->Save());
  store = OpenFile();
  EXPECT_FALSE(store->HasKey("old"));
  EXPECT_EQ(store->GetString("new"), "N");
  EXPECT_EQ(store->GetInt("meanwhile"), 5);
}

TEST_F(PrefsStoreTest, ConcurrentWritersReadersAndSavesLeaveAConsistentFile) {
  constexpr int Threads = 8, KeysEach = 200;
  auto store = OpenFile();
  // Holds the threads until all eight have arrived, so that their writes overlap. This needs
  // std::launch::async: a deferred task would run inside the first get() and wait there forever.
  std::latch start(Threads);
  std::vector<std::future<int>> failures;
  for (int t = 0; t < Threads; ++t) {
    failures.push_back(std::async(std::launch::async, [&, t] {
      start.arrive_and_wait();
      int failed = 0;
      for (int i = 0; i < KeysEach; ++i) {
        auto own = fmt::format("t{}.{}", t, i);
        store->SetInt(own, i);
        store->SetString("shared", fmt::format("t{}", t));
        // Failures are counted and handed back through the future, which leaves the assertions to
        // the main thread.
        failed += store->GetInt(own, -1) != i;
        // Saves at i = 0, 25, ... 175, eight times per thread. Keys 176 to 199 may still be
        // pending at the end, hence the final Save below.
        if (i % 25 == 0) failed += !store->Save();
      }
      return failed;
    }));
  }
  for (auto& f : failures)
    EXPECT_EQ(f.get(), 0);
  ASSERT_TRUE(store->Save());
  auto reopened = OpenFile();
  for (int t = 0; t < Threads; ++t) {
    for (int i = 0; i < KeysEach; ++i) {
      ASSERT_EQ(reopened->GetInt(fmt::format("t{}.{}", t, i), -1), i);
    }
  }
  // Which thread wrote "shared" last is unknown, so the file is compared with the store's own
  // value.
  EXPECT_EQ(reopened->GetString("shared"), store->GetString("shared"));
}

TEST_F(PrefsStoreTest, KeysAndValuesWithSqlTextRoundTrip) {
  // Each text serves as a key and as the start of its value. The one with a nul needs its explicit
  // length of 10, or the string would end after three characters.
  const std::string texts[] = {"a'); DROP TABLE prefs;--",
                               "\"double\" and 'single'",
                               "?1 :name @x $y",
                               "",
                               std::string("nul\0inside", 10),
                               "ünïcødé ✓"};
  auto store = OpenFile();
  for (const auto& text : texts)
    store->SetString(text, text + "!");
  ASSERT_TRUE(store->Save());
  store = OpenFile();
  for (const auto& text : texts)
    EXPECT_EQ(store->GetString(text), text + "!") << text;
  EXPECT_EQ(RawConnection(file_).Query("PRAGMA integrity_check"), "ok");
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PrefsStoreTest, AFileThatCannotBeOpenedKeepsTheGameGoingButNoSaveClaimsSuccess) {
  std::ofstream(folder_ / "regular") << "a file, not a folder";
  std::filesystem::create_directory(folder_ / "folder.db");
  // The first path runs through a regular file, so nothing can exist below it; the other two name
  // folders.
  const std::filesystem::path cases[] = {folder_ / "regular" / "prefs.db", folder_ / "folder.db",
                                         folder_.Path()};
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    ScopedLogCapture log;
    auto store = PrefsStore::Open(path);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log->Contains(LogLevel::Error, path.string()));
    store->SetInt("goes on", 1);
    EXPECT_EQ(store->GetInt("goes on"), 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log->Count(LogLevel::Error), 2u) << "the failed save is reported too";
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder.db")) << "left as it was";
}

// A store of 2,000 keys written in order and closed, so the file holds many pages of rows.
void WriteManyKeys(const std::filesystem::path& file) {
  // The temporary store closes at the semicolon, before the raw connection inserts its rows.
  PrefsStore::Open(file); // the table
  // Inserts i = 0 to 1999. Each value is 40 letters: hex of 40 zero bytes gives 80 digits, and
  // every pair becomes one "v".
  RawConnection(file).Query(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
      "INSERT INTO prefs SELECT 'key' || i, 2, replace(hex(zeroblob(40)), '00', 'v') FROM n");
}

TEST_F(PrefsStoreTest, ADamagedFileIsKeptAsideUnderAnotherNameAndAFreshStoreTakesItsPlace) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const Case cases[] = {
      {"garbage bytes", [](auto& file) { std::ofstream(file) << std::string(8192, 'x'); }},
      {"truncated",
       [](auto& file) {
         WriteManyKeys(file);
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
      {"bytes zeroed inside a page: it opens and reads, its keys partly gone",
       [](auto& file) {
         WriteManyKeys(file);
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         // Offset 20580, where 200 bytes are overwritten. Opening with both in and out keeps the
         // rest of the file, which out alone would truncate.
         bytes.seekp(5 * 4096 + 100);
         bytes << std::string(200, '\0');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the files set aside by the previous case, so that both names are free again.
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    c.damage(file_);
    const std::string damaged = FileText(file_);
    // The first pass finds no earlier damaged file; the second finds the one from the first, which
    // must stay, and so gets the suffix -2.
    for (const char* aside : {"prefs.db.damaged", "prefs.db.damaged-2"}) {
      ScopedLogCapture log;
      auto store = OpenFile();
      EXPECT_TRUE(log->Contains(LogLevel::Warning, aside));
      EXPECT_EQ(log->Count(LogLevel::Error), 0u);
      EXPECT_EQ(FileText(folder_ / aside), damaged) << "kept, never deleted";
      store->SetInt("fresh", 1);
      ASSERT_TRUE(store->Save());
      EXPECT_EQ(OpenFile()->GetInt("fresh"), 1);
      store.reset();
      std::ofstream(file_, std::ios::trunc) << damaged; // damaged again: the next free name
    }
  }
}

TEST_F(PrefsStoreTest, ANewStoreIsMadeWholeEvenOverTheLeftoversOfARunThatDiedMakingIt) {
  std::ofstream(folder_ / "prefs.db.new") << std::string(8192, 'x');
  std::ofstream(folder_ / "prefs.db.new-wal") << "half a log";
  {
    ScopedLogCapture log;
    auto store = OpenFile();
    // Leftovers are cleared silently, unlike a damaged prefs.db, which logs a warning.
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u);
    store->SetString("k", "v");
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(OpenFile()->GetString("k"), "v");
  for (const char* leftover : {"prefs.db.new", "prefs.db.new-wal", "prefs.db.new-shm"})
    EXPECT_FALSE(std::filesystem::exists(folder_ / leftover)) << leftover;
}

TEST_F(PrefsStoreTest, AnotherWritersShortLockDelaysASaveInsteadOfFailingIt) {
  auto store = OpenFile();
  store->SetInt("k", 1);
  RawConnection other(file_);
  // Taken before the releasing thread starts, so Save cannot slip in ahead of the lock.
  ASSERT_EQ(other.Query("BEGIN IMMEDIATE"), "");
  // The other writer lets go well inside the store's patience, while the save waits.
  auto release = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return other.Query("COMMIT");
  });
  EXPECT_TRUE(store->Save());
  // An empty answer means that COMMIT succeeded; get() also waits until the thread has finished
  // with the connection.
  EXPECT_EQ(release.get(), "");
  EXPECT_EQ(OpenFile()->GetInt("k"), 1);
}

// SQLite's own name for a database in memory: the store is not persistent, yet unlike a path that
// fails to open it logs no error.
TEST_F(PrefsStoreTest, MemoryNameOpensNoFile) {
  ScopedLogCapture log;
  EXPECT_FALSE(PrefsStore::Open(":memory:")->IsPersistent());
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace engine

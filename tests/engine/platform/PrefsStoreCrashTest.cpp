#include "engine/platform/PrefsStore.hpp"

#include "tests/engine/platform/PlatformTestSupport.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

namespace engine {
namespace {

using test::RawConnection;
using test::TempFolder;

constexpr int Keys = 400;
constexpr char SaveStarts = 'b', SaveDone = 'c';

std::string Key(int k) { return fmt::format("key{}", k); }

// Runs in the child until it is killed: every round sets all keys to the next generation and
// saves, telling the parent just before and just after each Save.
[[noreturn]] void WriteGenerationsUntilKilled(const std::filesystem::path& file, int pipe) {
  auto store = PrefsStore::Open(file);
  if (!store->IsPersistent()) _exit(2);
  for (int generation = store->GetInt(Key(0)) + 1;; ++generation) {
    for (int k = 0; k < Keys; ++k)
      store->SetInt(Key(k), generation);
    if (write(pipe, &SaveStarts, 1) != 1) _exit(3);
    if (!store->Save()) _exit(4);
    if (write(pipe, &SaveDone, 1) != 1) _exit(3);
  }
}

class Writer {
public:
  explicit Writer(const std::filesystem::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      WriteGenerationsUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    from_ = fds[0];
  }
  ~Writer() {
    Kill();
    if (from_ >= 0) close(from_);
  }

  bool Started() const { return pid_ > 0 && from_ >= 0; }

  // Reads the child's signals until `wanted` came `times` times; false when the child went quiet.
  bool WaitFor(char wanted, int times) {
    for (char got = 0; times > 0; times -= got == wanted) {
      pollfd ready{from_, POLLIN, 0};
      if (poll(&ready, 1, 30'000) != 1 || !Read(got)) return false;
    }
    return true;
  }

  // True when the child died of the kill rather than of its own failure.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // After the kill: every Save that returned in the child, its signals read to the end.
  int SavesDone() {
    for (char got = 0; Read(got);) {
    }
    return savesDone_;
  }

private:
  bool Read(char& got) {
    if (read(from_, &got, 1) != 1) return false;
    savesDone_ += got == SaveDone;
    return true;
  }

  pid_t pid_ = -1;
  int from_ = -1;
  int savesDone_ = 0;
};

// Spins rather than sleeps, to strike within microseconds of the child's first write to the
// journal: the middle of its commit.
bool WaitForJournalWrite(const std::filesystem::path& journal) {
  std::error_code missing;
  auto before = std::filesystem::last_write_time(journal, missing);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::last_write_time(journal, missing) != before) return true;
  }
  return false;
}

// The generation every key holds, 0 when none is stored; -1 when the keys disagree.
int StoredGeneration(const std::filesystem::path& file) {
  auto store = PrefsStore::Open(file);
  EXPECT_TRUE(store->IsPersistent());
  int generation = store->GetInt(Key(0));
  for (int k = 0; k < Keys; ++k) {
    if (store->GetInt(Key(k)) != generation) return -1;
  }
  return generation;
}

enum class Strike { WhileSetting, AsSaveStarts, InsideCommit };

TEST(PrefsStoreCrash, KilledWriterLeavesExactlyOneCommittedSave) {
  TempFolder folder;
  auto file = folder / "prefs.db";
  auto journal = folder / "prefs.db-wal";
  int stored = 0;
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(round);
    auto strike = static_cast<Strike>(round % 3);
    Writer writer(file);
    ASSERT_TRUE(writer.Started());
    ASSERT_TRUE(writer.WaitFor(SaveDone, round % 4));
    if (strike != Strike::WhileSetting) {
      ASSERT_TRUE(writer.WaitFor(SaveStarts, 1));
    }
    if (strike == Strike::InsideCommit) {
      ASSERT_TRUE(WaitForJournalWrite(journal));
    }
    ASSERT_TRUE(writer.Kill());

    int generation = StoredGeneration(file);
    EXPECT_EQ(RawConnection(file).Query("PRAGMA integrity_check"), "ok");
    ASSERT_NE(generation, -1) << "keys from different saves";
    int saves = writer.SavesDone();
    EXPECT_GE(generation, stored + saves); // a Save that returned is on disk
    EXPECT_LE(generation, stored + saves + 1);
    stored = generation;
  }
}

} // namespace
} // namespace engine

// `convoy --autoplay --levels 1` from an empty data folder, as its own process each time, so the
// figures hold everything a run costs: start, policy, menu, the level's load and its drive.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Played {
  bool ok = false;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double peakMegabytes = 0;
};

// Runs the player once; its closing line gives the game seconds.
Played PlayOneLevel(const std::filesystem::path& dataDir) {
  // Clears the progress of the run before, so each run starts from the same first level.
  std::filesystem::remove_all(dataDir);
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args{CONVOY_PLAYER, "--autoplay", "--headless",    "--levels",
                                "1",           "--data-dir", dataDir.string()};
  // These pointers lead into the strings of `args`, which must stay alive and unchanged until the
  // spawn; the null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading: while it stays open the pipe never reports
  // its end, and the loop below would wait forever.
  close(out[1]);
  Played played;
  std::FILE* in = fdopen(out[0], "r");
  static const std::regex closing{R"(^played 1 levels in ([0-9.]+) game seconds)"};
  char line[4096];
  // Reads to the end of the pipe before waiting for the child, as a child blocked on a full pipe
  // would never exit. After a failed spawn nobody holds the write end, so the loop ends at once.
  while (std::fgets(line, sizeof line, in))
    if (std::cmatch m; std::regex_search(line, m, closing)) played.gameSeconds = std::stod(m[1]);
  std::fclose(in);
  if (spawned != 0) return played;
  int status = 0;
  rusage usage{};
  // Unlike waitpid, this also hands back the resource usage of this one child, for its peak
  // memory.
  wait4(child, &status, 0, &usage);
  played.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  played.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
  played.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && played.gameSeconds > 0;
  return played;
}

void BM_AutoplayOneCareerLevel(benchmark::State& state) {
  // The process id keeps two benchmarks running at once from deleting each other's folder.
  const auto dataDir = std::filesystem::temp_directory_path() /
                       ("convoy-bench-autoplay-" + std::to_string(getpid()));
  double game = 0;
  double wall = 0;
  double peak = 0;
  for (auto _ : state) {
    const Played played = PlayOneLevel(dataDir);
    if (!played.ok) {
      state.SkipWithError("the autopilot did not complete the level");
      break;
    }
    // Only the child's own time counts; clearing the folder happens before its clock starts.
    state.SetIterationTime(played.wallSeconds);
    game += played.gameSeconds;
    wall += played.wallSeconds;
    peak = std::max(peak, played.peakMegabytes);
  }
  std::filesystem::remove_all(dataDir);
  // A ratio of sums over all runs: 90 and 110 game seconds in 2 and 3 wall seconds give 40. It is
  // 0 when no run completed.
  state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
  state.counters["peak_MB"] = peak;
}

} // namespace

BENCHMARK(BM_AutoplayOneCareerLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();

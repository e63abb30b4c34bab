// The real player run with --autoplay from an empty data folder, as CI's end-to-end check: what
// a player would end up with (progress, coins, analytics, adverts) after playing it through.
#include "engine/platform/PrefsStore.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevelsPerMode = 5;
constexpr double kInterstitialPacing = 10; // the remote settings' default

struct PlayerRun {
  int exitCode = -1;
  bool killed = false;
  std::vector<std::string> lines; // standard output, one event a line
  std::string errors;             // standard error

  bool Has(const std::string& text) const {
    return std::ranges::any_of(lines, [&](const auto& l) { return l.find(text) == 0; });
  }
  int Count(const std::string& text) const {
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const auto& l) { return l.find(text) == 0; }));
  }
  // The last lines, where a failed run says why.
  std::string Tail() const {
    std::string tail;
    for (std::size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i)
      tail += lines[i] + "\n";
    return tail;
  }
  // The coins of every "level complete" line.
  int CoinsCredited() const {
    static const std::regex complete{R"(^level complete: .*, (\d+) coins$)"};
    int coins = 0;
    for (const std::string& line : lines)
      if (std::smatch m; std::regex_match(line, m, complete)) coins += std::stoi(m[1]);
    return coins;
  }
  // The Career and Snow levels whose complete panel the run left for another scene: the store
  // has them from that scene change on.
  std::set<std::string> LevelsLeftForAnotherScene() const {
    static const std::regex complete{R"(^level complete: ((Career|Snow) \d+), .*$)"};
    std::set<std::string> left;
    std::optional<std::string> pending;
    for (const std::string& line : lines) {
      if (std::smatch m; std::regex_match(line, m, complete)) pending = m[1];
      if (pending && line.starts_with("scene loaded: ")) left.insert(*std::exchange(pending, {}));
    }
    return left;
  }
};

// The progress as the store holds it: the completed levels ("Career 3") and the coins.
struct Progress {
  std::set<std::string> completed;
  int coins = 0;
};

class Autoplay : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("convoy-e2e-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    dataDir = root / "data";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
  }

  // Runs the player with --autoplay; with `killAfterLines`, sends SIGKILL once it has written
  // that many lines.
  PlayerRun Play(const std::vector<std::string>& arguments,
                 std::optional<int> killAfterLines = std::nullopt) const {
    int out[2];
    if (pipe(out) != 0) return {};
    const fs::path errors = root / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      std::FILE* err = std::fopen(errors.c_str(), "w");
      if (err) dup2(fileno(err), STDERR_FILENO);
      close(out[0]);
      std::vector<std::string> args{CONVOY_PLAYER, "--autoplay", "--headless", "--data-dir",
                                    dataDir.string()};
      args.insert(args.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    PlayerRun run;
    std::FILE* in = fdopen(out[0], "r");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, in)) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      run.lines.push_back(line);
      if (killAfterLines && static_cast<int>(run.lines.size()) >= *killAfterLines) {
        kill(child, SIGKILL);
        run.killed = true;
        break;
      }
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadFile(errors);
    return run;
  }

  static std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Reads the store the way the game will at its next start; fails the test when it cannot.
  Progress StoredProgress() const {
    Progress progress;
    EXPECT_FALSE(fs::exists(dataDir / "prefs.db.damaged")) << "the store was found damaged";
    if (!fs::exists(dataDir / "prefs.db")) return progress;
    auto store = engine::PrefsStore::Open(dataDir / "prefs.db");
    EXPECT_TRUE(store && store->IsPersistent());
    if (!store || !store->HasKey("GameData_PrefsKey")) return progress;
    const auto record =
        nlohmann::json::parse(store->GetString("GameData_PrefsKey"), nullptr, false);
    EXPECT_TRUE(record.is_object()) << "the progress record does not read";
    if (!record.is_object()) return progress;
    progress.coins = record.value("Coins", 0);
    for (const auto& mode : record["m_Modes"]) {
      const int type = mode.value("ModeType", -1);
      if (type != 0 && type != 1) continue;
      for (std::size_t level = 0; level < mode["Levels"].size(); ++level)
        if (mode["Levels"][level].value("IsCompleted", false))
          progress.completed.insert(fmt(type, static_cast<int>(level) + 1));
    }
    return progress;
  }

  static std::string fmt(int mode, int level) {
    return (mode == 0 ? "Career " : "Snow ") + std::to_string(level);
  }

  static std::set<std::string> AllLevels() {
    std::set<std::string> all;
    for (int mode : {0, 1})
      for (int level = 1; level <= kLevelsPerMode; ++level)
        all.insert(fmt(mode, level));
    return all;
  }

  // The level events of the analytics journal, "Career 1 Start" and so on, in order.
  std::vector<std::string> JournalLevelEvents() const {
    std::vector<std::string> events;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto call = nlohmann::json::parse(line, nullptr, false);
      if (!call.is_object() || call.value("call", "") != "ReportEvent") continue;
      const auto& args = call["args"];
      if (args.value("name", "") != "GameData") continue;
      const auto data = nlohmann::json::parse(args.value("json", ""), nullptr, false);
      if (!data.contains("Progression")) continue;
      for (const auto& [mode, levels] : data["Progression"].items())
        for (const auto& [level, stage] : levels.items())
          events.push_back(mode + " " + level.substr(level.find('_') + 1) + " " +
                           stage.get<std::string>());
    }
    return events;
  }

  fs::path root;
  fs::path dataDir;
};

std::vector<std::string> ExpectedLevelEvents() {
  std::vector<std::string> events;
  for (const char* mode : {"Career", "Snow"})
    for (int level = 1; level <= kLevelsPerMode; ++level)
      for (const char* stage : {"Start", "Complete"})
        events.push_back(std::string(mode) + " " + std::to_string(level) + " " + stage);
  events.insert(events.end(), {"Free 1 Start", "Free 1 Complete"});
  return events;
}

// The consent states the run went through, as it reported them.
std::vector<std::string> ConsentLines(const PlayerRun& run) {
  std::vector<std::string> lines;
  std::ranges::copy_if(run.lines, std::back_inserter(lines),
                       [](const std::string& l) { return l.starts_with("consent: "); });
  return lines;
}

// The game times of the full-screen adverts, in order, with whether each was an interstitial.
std::vector<std::pair<double, bool>> FullScreenShows(const PlayerRun& run) {
  static const std::regex shown{R"(^advert shown: (\w+) by \w+ at ([0-9.]+) s$)"};
  std::vector<std::pair<double, bool>> shows;
  for (const std::string& line : run.lines)
    if (std::smatch m; std::regex_match(line, m, shown))
      shows.emplace_back(std::stod(m[2]), m[1] == "Interstitial");
  return shows;
}

TEST_F(Autoplay, AFirstLaunchPlaysEveryLevelAndTheStoreJournalAndAdvertsAgree) {
  const PlayerRun run = Play({});
  ASSERT_EQ(run.exitCode, 0) << run.Tail();
  EXPECT_TRUE(run.Has("policy accepted"));
  EXPECT_EQ(run.Count("consent form shown"), 1);
  EXPECT_EQ(run.Count("level complete: Career"), kLevelsPerMode);
  EXPECT_EQ(run.Count("level complete: Snow"), kLevelsPerMode);
  EXPECT_EQ(run.Count("level complete: Free"), 1);
  EXPECT_THAT(run.lines.back(),
              ::testing::MatchesRegex(
                  R"(played 11 levels in [0-9.]+ game seconds \([0-9.]+ wall seconds\))"));

  const Progress progress = StoredProgress();
  EXPECT_EQ(progress.completed, AllLevels());
  EXPECT_EQ(progress.coins, run.CoinsCredited());
  EXPECT_GT(progress.coins, 0);
  EXPECT_EQ(JournalLevelEvents(), ExpectedLevelEvents());

  const auto shows = FullScreenShows(run);
  EXPECT_GE(std::ranges::count_if(shows, [](auto& s) { return s.second; }), 5);
  for (std::size_t i = 1; i < shows.size(); ++i) {
    if (!shows[i].second) continue;
    EXPECT_GE(shows[i].first - shows[i - 1].first, kInterstitialPacing - 0.05)
        << "interstitial at " << shows[i].first << " s";
  }

  // No advert unit id, app id or SDK key in any log, nor in what the run printed.
  const auto ids =
      nlohmann::json::parse(ReadFile(fs::path(CONVOY_ASSETS_DIR) / "settings" / "AdIds.json"));
  std::vector<std::pair<std::string, std::string>> logs;
  logs.emplace_back("stdout", "");
  logs.emplace_back("stderr", run.errors);
  for (const std::string& line : run.lines)
    logs[0].second += line + "\n";
  for (const char* file : {"player.log", "android.log"})
    logs.emplace_back(file, ReadFile(dataDir / file));
  for (const auto& [key, id] : ids.items())
    for (const auto& [log, text] : logs)
      EXPECT_EQ(text.find(id.get<std::string>()), std::string::npos) << key << " in " << log;
}

TEST_F(Autoplay, ASecondRunResumesFromTheStoredProgressWithoutThePolicyOrTheConsentForm) {
  const PlayerRun first = Play({"--levels", "3"});
  ASSERT_EQ(first.exitCode, 0) << first.Tail();
  EXPECT_EQ(StoredProgress().completed,
            (std::set<std::string>{"Career 1", "Career 2", "Career 3"}));
  EXPECT_EQ(first.Count("consent form shown"), 1);
  const auto consent = ConsentLines(first);
  ASSERT_FALSE(consent.empty());
  EXPECT_EQ(consent.back(), "consent: Obtained, adverts allowed");

  const PlayerRun second = Play({"--levels", "3"});
  ASSERT_EQ(second.exitCode, 0) << second.Tail();
  EXPECT_FALSE(second.Has("policy accepted"));
  EXPECT_FALSE(second.Has("consent form shown"));
  // From its first frame on the run reports the consent the first run ended with, and only that.
  EXPECT_EQ(ConsentLines(second), std::vector<std::string>{consent.back()});
  EXPECT_FALSE(second.Has("level started: Career 1"));
  EXPECT_TRUE(second.Has("level complete: Career 4"));
  EXPECT_TRUE(second.Has("level complete: Career 5"));
  EXPECT_TRUE(second.Has("level complete: Snow 1"));
  EXPECT_EQ(StoredProgress().coins, first.CoinsCredited() + second.CoinsCredited());
}

// Killed at random moments and started again each time: the saved progress only grows and holds
// every level the run went on from, the coins never run ahead of what the complete panels
// credited, and the store always reads.
TEST_F(Autoplay, RunsKilledAtRandomMomentsNeverLoseSavedLevelsOrDoubleCredits) {
  std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
  Progress before;
  int kills = 0;
  constexpr int kKills = 50;
  for (int attempt = 0; attempt < 4 * kKills; ++attempt) {
    const bool kill = kills < kKills;
    const PlayerRun run =
        Play({"--seed", std::to_string(attempt)},
             kill ? std::optional<int>(std::uniform_int_distribution<int>(1, 20)(random))
                  : std::nullopt);
    kills += run.killed;
    const Progress after = StoredProgress();
    ASSERT_FALSE(HasFailure()) << "after run " << attempt;
    for (const std::string& level : before.completed)
      ASSERT_TRUE(after.completed.contains(level)) << level << " lost by run " << attempt;
    for (const std::string& level : run.LevelsLeftForAnotherScene())
      ASSERT_TRUE(after.completed.contains(level)) << level << " not saved by run " << attempt;
    ASSERT_GE(after.coins, before.coins) << "run " << attempt;
    ASSERT_LE(after.coins, before.coins + run.CoinsCredited()) << "run " << attempt;
    before = after;
    if (run.killed) continue;
    ASSERT_EQ(run.exitCode, 0) << run.Tail();
    if (!kill) break;
  }
  EXPECT_GE(kills, kKills);
  EXPECT_EQ(before.completed, AllLevels());
}

struct FaultCase {
  const char* name;
  std::vector<std::string> arguments;
  bool completes;
  bool fills = true; // whether any full-screen advert is shown on the way

  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class ServiceFault : public Autoplay, public ::testing::WithParamInterface<FaultCase> {};

// Faults the kit must ride out still let every level complete; one that strands the autopilot
// fails the run with a line saying where.
TEST_P(ServiceFault, EveryLevelCompletesUnlessTheFaultStrandsThePlayer) {
  const PlayerRun run = Play(GetParam().arguments);
  ASSERT_FALSE(run.lines.empty());
  if (!GetParam().completes) {
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Has("stuck in GamePlay")) << run.Tail();
    return;
  }
  ASSERT_EQ(run.exitCode, 0) << run.Tail();
  EXPECT_EQ(StoredProgress().completed, AllLevels());
  EXPECT_EQ(run.Has("advert shown"), GetParam().fills);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServiceFault,
    ::testing::Values(
        FaultCase{"NoFillOnBothNetworks", {"--faults", "nofill"}, true, false},
        FaultCase{"ConsentError", {"--faults", "consent-error"}, true},
        FaultCase{"ConnectionLostMidLevelAndBack", {"--network", "20:offline,50:wifi"}, true},
        FaultCase{"ConnectionLostForGood", {"--network", "20:offline"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

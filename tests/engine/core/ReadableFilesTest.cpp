// The checked-in files stay readable: content JSON keeps its numbers on shared lines, so that a
// one-value change shows as a one-line diff, and no hand-written source outgrows one sitting.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = CONVOY_ASSETS_DIR;

// Returns a view into the caller's text, so that text must outlive the result; blank input gives
// an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A line holding nothing but one number (an array element on a line of its own).
bool IsLoneNumber(std::string_view line) {
  line = Trimmed(line);
  // One trailing comma goes and the rest is trimmed again: "0.125 ," becomes "0.125".
  if (line.ends_with(',')) line = Trimmed(line.substr(0, line.size() - 1));
  // Emptiness is tested first because front() needs a character. The first-character test keeps
  // out "inf", "nan" and "+1", which strtod would accept.
  if (line.empty() || (line.front() != '-' && (line.front() < '0' || line.front() > '9')))
    return false;
  // strtod needs a terminated string, which a view does not promise. It must consume the whole
  // text: for "1.5.2" it stops after "1.5", and for "-" it converts nothing.
  const std::string text(line);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

struct LineCount {
  long lines = 0;
  long matching = 0;
};

template <class Match> LineCount CountLines(const fs::path& file, Match match) {
  LineCount count;
  std::ifstream in(file);
  // A last line without a newline still counts, and a file that cannot be opened yields zero
  // lines.
  for (std::string line; std::getline(in, line); ++count.lines)
    count.matching += match(line) ? 1 : 0;
  return count;
}

TEST(ReadableFiles, LoneNumbersAreRecognisedWhateverTheirIndentAndComma) {
  for (const char* line : {"1", "  -2.5,", "\t1e-05", " 0.125 ,", "3\r"})
    EXPECT_TRUE(IsLoneNumber(line)) << line;
  for (const char* line : {"", "  ", "[1, 2]", "\"x\": 1,", "1, 2", "true,", "-", "1.5.2", "]"})
    EXPECT_FALSE(IsLoneNumber(line)) << line;
}

TEST(ReadableFiles, AtMostOneLineInTwentyOfEachContentJsonFileIsALoneNumber) {
  long lines = 0;
  std::string over;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    if (entry.path().extension() != ".json") continue;
    const LineCount count = CountLines(entry.path(), IsLoneNumber);
    lines += count.lines;
    // Multiplying avoids a rounded division: 5 lone numbers in 100 lines pass, 6 give 120 and
    // fail.
    if (count.matching * 20 > count.lines)
      over += entry.path().lexically_relative(kAssets).string() + " (" +
              std::to_string(count.matching) + " of " + std::to_string(count.lines) + ") ";
  }
  // With hardly any JSON found, the list of offenders would be empty and the test would pass
  // without checking anything.
  ASSERT_GT(lines, 1000) << "the content was not found";
  EXPECT_EQ(over, "") << "lone numbers on their own lines";
}

TEST(ReadableFiles, NoHandWrittenSourceIsOverSixHundredLines) {
  const fs::path root = kAssets.parent_path();
  std::string over;
  int sources = 0;
  for (const char* folder : {"app", "engine", "game", "sdk", "tests", "bench"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".hpp" && extension != ".h") continue;
      ++sources;
      // Only the line total is wanted, so the predicate matches nothing. Exactly 600 lines still
      // pass.
      const long lines = CountLines(entry.path(), [](const std::string&) { return false; }).lines;
      if (lines > 600)
        over +=
            entry.path().lexically_relative(root).string() + " (" + std::to_string(lines) + ") ";
    }
  ASSERT_GT(sources, 100) << "the sources were not found";
  EXPECT_EQ(over, "");
}

} // namespace

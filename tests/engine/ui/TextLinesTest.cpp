/*
 * Checks how BreakLines splits coloured characters into lines, using a made-up advance so that
 * widths can be counted by hand. Plain strings are turned into ShownChar runs, broken, then
 * flattened back to strings for comparison. One test tables the break positions, the other checks
 * that colours survive a break.
 */
#include "engine/ui/TextLines.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Makes one entry per byte, so texts passed here must be ASCII.
std::vector<ShownChar> Chars(const std::string& text, Color color = kRed) {
  std::vector<ShownChar> chars;
  for (char c : text)
    chars.push_back({static_cast<char32_t>(c), color});
  return chars;
}

// Drops the colours, so a comparison through this sees only where lines break.
std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) {
    std::string text;
    for (const auto& c : line)
      text += static_cast<char>(c.code);
    texts.push_back(text);
  }
  return texts;
}

// Every character one unit wide but 'W', two.
float Advance(char32_t c) { return c == U'W' ? 2.0f : 1.0f; }

} // namespace

TEST(TextLines, BreakAtNewlinesAndAtTheLastSpaceThatKeepsTheLineInside) {
  struct Case {
    std::string text;
    // In Advance units: "WW WW" measures 2+2+1+2+2 = 9, so it fits 9 whole but splits at 4.
    float width;
    // When false, the width is ignored and only newlines break.
    bool wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, true, {""}},
      {"hello world", 20, true, {"hello world"}},
      {"hello world", 11, true, {"hello world"}}, // exactly the width
      {"hello world", 8, true, {"hello", "world"}},
      {"a b c d", 3, true, {"a b", "c d"}},
      {"abcdefghij", 4, true, {"abcdefghij"}}, // a word longer than the line runs past it
      {"ab cdefghij kl", 4, true, {"ab", "cdefghij", "kl"}},
      {"one\ntwo three", 5, true, {"one", "two", "three"}},
      {"a  b", 2, true, {"a ", "b"}},    // only the last space goes
      {"ab \nc", 1, true, {"ab ", "c"}}, // a space that overflows stays on its line
      {"ab\n", 10, true, {"ab", ""}},
      {"WW WW", 4, true, {"WW", "WW"}},
      {"WW WW", 9, true, {"WW WW"}},
      {"hello world", 3, false, {"hello world"}},
      {"two\nlines", 3, false, {"two", "lines"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
    EXPECT_EQ(Texts(BreakLines(Chars(c.text), c.width, c.wrap, Advance)), c.lines);
  }
}

TEST(TextLines, CharactersKeepTheirColoursAcrossABreak) {
  auto text = Chars("ab");
  // The space is blue too, but the break removes it.
  for (const auto& c : Chars(" cd", kBlue))
    text.push_back(c);
  auto lines = BreakLines(text, 3, true, Advance);
  // Must stop the test on failure, since both lines are indexed below.
  ASSERT_EQ(Texts(lines), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(lines[0], Chars("ab"));
  EXPECT_EQ(lines[1], Chars("cd", kBlue));
}

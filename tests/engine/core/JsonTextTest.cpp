/*
 * Holds ParseJson to the behaviour of nlohmann's own parser, used as the reference. Texts go
 * through both readers, which must agree on whether the text is valid and, if so, on types, values
 * and member order. The inputs are a list of chosen edge cases, then one seed document cut at
 * every length and damaged at random. Nesting is the one deliberate difference, so it has its own
 * test: beyond the limit, ParseJson refuses with a message of its own.
 */
#include "engine/core/JsonText.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>

using engine::ParseJson;
using Json = nlohmann::ordered_json;

namespace {

// Same type (integer, unsigned and float apart), same value and same member order throughout.
::testing::AssertionResult SameDocument(const Json& a, const Json& b) {
  // Compared first because the library's == treats numbers of different kinds as equal, so 1 and
  // 1.0 would pass as the same.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << a.dump() << " is not of the type of " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    // ordered_json iterates in insertion order, so walking both objects in step compares the order
    // as well as the content. The size check above keeps `j` from running past its end.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i.key() != j.key())
        return ::testing::AssertionFailure() << "key " << i.key() << " where " << j.key();
      if (auto same = SameDocument(*i, *j); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    for (size_t i = 0; i < a.size(); ++i)
      if (auto same = SameDocument(a[i], b[i]); !same) return same;
    return ::testing::AssertionSuccess();
  }
  // Only scalars get here, and their types already match.
  if (a != b) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

// An object that grows member by member past many reallocations, each member holding more.
std::string WideDocument() {
  std::string text = "{";
  for (int i = 0; i < 200; ++i) {
    if (i) text += ",\n ";
    std::string n = std::to_string(i);
    // For i = 3 this adds "k3": {"name": "object 3", "list": [3, -3, 3.5, {"deep": [[3]]}], "k3":
    // null}. The inner key repeats the outer one, so a reader that confused the two levels would
    // be caught.
    text += "\"k" + n + "\": {\"name\": \"object " + n + "\", \"list\": [" + n + ", -" + n + ", " +
            n + ".5, {\"deep\": [[" + n + "]]}], \"k" + n + "\": null}";
  }
  return text + "}";
}

// Both readers accept the text or refuse it, and what they accept reads the same.
void ExpectReadAsTheLibraryDoes(const std::string& text) {
  // The last argument turns exceptions off: invalid text yields a discarded value, which the
  // comparison below takes as a refusal.
  Json library = Json::parse(text, nullptr, false);
  std::string error;
  auto ours = ParseJson(text, &error);
  ASSERT_EQ(ours.has_value(), !library.is_discarded()) << error;
  // The values are compared only when both readers accepted. For a refusal the message must be the
  // general one, so the texts passed in have to stay within the nesting limit.
  if (ours)
    EXPECT_TRUE(SameDocument(*ours, library));
  else
    EXPECT_EQ(error, "not valid JSON");
}

} // namespace

TEST(JsonText, ReadsEveryTextAsTheLibraryParserDoes) {
  // Many entries come in pairs on either side of a limit. 18446744073709551615 is the largest
  // unsigned 64-bit integer and the next one no longer fits; likewise around -9223372036854775808.
  // The raw byte strings probe UTF-8: overlong forms such as c1 bf, encoded surrogates such as ed
  // a0 80, and f4 90 80 80, just above U+10FFFF. Repeated keys check which value survives and in
  // which place. The last entry nests exactly 256 deep, which is still allowed.
  const std::string cases[] = {"",
                               " ",
                               "null",
                               "true",
                               "false",
                               "0",
                               "-0",
                               "17",
                               "-17",
                               "18446744073709551615",
                               "18446744073709551616",
                               "-9223372036854775808",
                               "-9223372036854775809",
                               "1.5",
                               "-0.0",
                               "1e5",
                               "1E-5",
                               "1e400",
                               "-1e400",
                               "01",
                               "1.",
                               ".5",
                               "+1",
                               "- 1",
                               "0x10",
                               R"("text")",
                               R"("\u00e9\n\t\"\\\/")",
                               R"("\ud83d\ude00")",
                               R"("\ud83d")",
                               R"("\x")",
                               "\"\x01\"",
                               "\"\xc3\xa9\"",
                               "\"\xc1\xbf\"",
                               "\"\xc2\x80\"",
                               "\"\xe0\x9f\xbf\"",
                               "\"\xe0\xa0\x80\"",
                               "\"\xed\x9f\xbf\"",
                               "\"\xed\xa0\x80\"",
                               "\"\xf0\x8f\xbf\xbf\"",
                               "\"\xf0\x90\x80\x80\"",
                               "\"\xf4\x8f\xbf\xbf\"",
                               "\"\xf4\x90\x80\x80\"",
                               "\"\xf5\x80\x80\x80\"",
                               "\"\x80\"",
                               "\"\xe1\x80\"",
                               "\"\x7f\"",
                               R"("\u0000")",
                               R"("\uDBFF\uDFFF")",
                               R"("\ud800\u0041")",
                               R"("\u12G4")",
                               "\"\xc3\"",
                               "\xef\xbb\xbf{}",
                               "[]",
                               "{}",
                               "[1, 2, 3]",
                               "[1 2]",
                               "[1,]",
                               "{\"a\": 1,}",
                               R"({"a" 1})",
                               R"({1: 2})",
                               "[1] 2",
                               "[1] ",
                               "// c\n{}",
                               "{} /* c */",
                               "\t{\r\n\"a\" : [ true , false , null ] }\n",
                               R"({"b": 1, "a": 2, "c": {"z": [], "y": {}}})",
                               R"({"a": 1, "b": 2, "a": [3, {"x": 4}]})",
                               R"({"a": {"a": {"a": 1}}, "a": {"b": 2}})",
                               R"([{"a": [{"b": [{"c": []}]}]}, [[], [[]]], {}])",
                               "[tru]",
                               "[nul]",
                               "nan",
                               "[\"a\"\"b\"]",
                               "{\"\": \"\"}",
                               WideDocument(),
                               WideDocument() + ",",
                               std::string(256, '[') + std::string(256, ']')};
  for (const auto& text : cases) {
    // Shortened because the wide documents would flood a failure message.
    SCOPED_TRACE(text.substr(0, 80));
    ExpectReadAsTheLibraryDoes(text);
  }
}

TEST(JsonText, ReadsCutAndDamagedTextAsTheLibraryParserDoes) {
  const std::string seed =
      "\xef\xbb\xbf {\"a\": [1, -2, 3.5e-2, 1E+2, -0, 0.25, true, false, null],\n"
      " \"s\": \"x\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\xc3\xa9\xe2\x82\xac"
      "\xf0\x9f\x98\x80\",\r\n \"o\": {\"\": {}, \"k\": [[], {\"z\": 18446744073709551615}]}}\t";
  // Runs from the empty text to the whole seed, both included, so cuts fall inside the byte order
  // mark, numbers, escapes and multi-byte characters.
  for (size_t cut = 0; cut <= seed.size(); ++cut) {
    SCOPED_TRACE(cut);
    ExpectReadAsTheLibraryDoes(seed.substr(0, cut));
  }
  // Bytes that matter to the grammar, put in, taken out and swapped at random (a fixed seed).
  const std::string alphabet = "{}[]:,\"\\/ \t\n\r0123456789-+.eEtrufalsnbxu"
                               "\x7f\x80\xbf\xc2\xc3\xdf\xe0\xed\xef\xf0\xf4\xff";
  // The standard fixes the sequence mt19937 gives for a seed, so a failing round comes back on the
  // next run.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seed;
    // One to three edits keep the text close to valid, so damage is often met deep inside the
    // document. The seed is far longer than three bytes, so erasing cannot empty the text and make
    // the modulo below divide by zero.
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
      size_t at = random() % text.size();
      char byte = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
      case 0:
        text[at] = byte;
        break;
      case 1:
        text.insert(at, 1, byte);
        break;
      default:
        text.erase(at, 1);
      }
    }
    SCOPED_TRACE(text);
    ExpectReadAsTheLibraryDoes(text);
    // Stops at the first text that differs; otherwise one fault could be reported for thousands of
    // rounds.
    if (HasFailure()) return;
  }
}

TEST(JsonText, TextNestedBeyondTheLimitIsRefusedForItsNestingWhateverElseIsWrong) {
  // One more than the limit, the smallest depth that must be refused.
  const size_t depth = engine::kMaxJsonDepth + 1;
  const std::string tooDeep(depth, '[');
  // Apart from the first, these texts are also invalid in another way: never closed, starting with
  // a stray "x", or closed by the wrong bracket. The nesting message must win each time, even
  // where the stray character comes before the first bracket.
  for (const std::string& text :
       {tooDeep + std::string(depth, ']'), tooDeep, "x" + tooDeep, tooDeep + "}"}) {
    SCOPED_TRACE(text.substr(0, 3));
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error));
    EXPECT_EQ(error, "nested deeper than 256 levels");
  }
}

#include "engine/core/JsonText.hpp"

#include <gtest/gtest.h>
#include <string>

using engine::ParseJson;
using Json = nlohmann::ordered_json;

namespace {

// Same type (integer, unsigned and float apart), same value and same member order throughout.
::testing::AssertionResult SameDocument(const Json& a, const Json& b) {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << a.dump() << " is not of the type of " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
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
  if (a != b) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

// An object that grows member by member past many reallocations, each member holding more.
std::string WideDocument() {
  std::string text = "{";
  for (int i = 0; i < 200; ++i) {
    if (i) text += ",\n ";
    std::string n = std::to_string(i);
    text += "\"k" + n + "\": {\"name\": \"object " + n + "\", \"list\": [" + n + ", -" + n + ", " +
            n + ".5, {\"deep\": [[" + n + "]]}], \"k" + n + "\": null}";
  }
  return text + "}";
}

} // namespace

TEST(JsonText, ReadsEveryTextAsTheLibraryParserDoes) {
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
    SCOPED_TRACE(text.substr(0, 80));
    Json library = Json::parse(text, nullptr, false);
    std::string error;
    auto ours = ParseJson(text, &error);
    ASSERT_EQ(ours.has_value(), !library.is_discarded()) << error;
    if (ours)
      EXPECT_TRUE(SameDocument(*ours, library));
    else
      EXPECT_EQ(error, "not valid JSON");
  }
}

TEST(JsonText, TextNestedBeyondTheLimitIsRefusedForItsNestingWhateverElseIsWrong) {
  const size_t depth = engine::kMaxJsonDepth + 1;
  const std::string tooDeep(depth, '[');
  for (const std::string& text :
       {tooDeep + std::string(depth, ']'), tooDeep, "x" + tooDeep, tooDeep + "}"}) {
    SCOPED_TRACE(text.substr(0, 3));
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error));
    EXPECT_EQ(error, "nested deeper than 256 levels");
  }
}

/*
 * Turns text into a JSON tree in two passes: a flat scan that bounds the nesting, then the parser,
 * which runs only if the scan passes.
 */
#include "engine/core/JsonText.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

// The deepest nesting of arrays and objects in the text; strings are skipped, escapes included.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[[" is refused at its third bracket.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

} // namespace

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::ordered_json> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (NestsDeeperThan(text, kMaxJsonDepth))
    return fail(fmt::format("nested deeper than {} levels", kMaxJsonDepth));
  // With exceptions turned off, a syntax error comes back as a discarded value.
  auto json = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) return fail("not valid JSON");
  return json;
}

} // namespace engine

#include "engine/ui/Text.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// "#RRGGBB" or "#RRGGBBAA"; nothing for any other spelling, which then shows as plain text.
std::optional<Color> ParseHexColor(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  Color color{1, 1, 1, 1};
  // Digit pairs start at 1, 3, 5 and, in the long form, 7, filling channels 0 to 3; the short form
  // keeps alpha 1.
  for (size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
    char digits[3] = {value[i], value[i + 1], 0};
    char* end = nullptr;
    long byte = std::strtol(digits, &end, 16);
    // Parsing "FG" stops after one digit, which rejects the value.
    if (end != digits + 2) return std::nullopt;
    color[static_cast<int>(c)] = static_cast<float>(byte) / 255.0f;
  }
  return color;
}

} // namespace

std::string Text::shownText() const {
  std::string shown;
  for (const auto& run : shownRuns())
    shown += run.text;
  return shown;
}

std::vector<TextRun> Text::shownRuns() const {
  std::vector<TextRun> runs;
  ShownRunsInto(runs);
  return runs;
}

void Text::ShownRunsInto(std::vector<TextRun>& runs) const {
  size_t used = 0;
  std::vector<Color> stack; // the open colour tags' colours, over the text's own
  auto current = [&] { return stack.empty() ? color : stack.back(); };
  auto append = [&](char c) {
    if (used == 0 || runs[used - 1].color != current()) {
      if (used == runs.size()) runs.emplace_back();
      runs[used].text.clear();
      runs[used++].color = current();
    }
    runs[used - 1].text += c;
  };
  // The next '>' at or after i, found once for all the characters before it: searching from
  // each character would cost the square of the length.
  size_t nextClose = supportRichText ? text.find('>') : std::string::npos;
  for (size_t i = 0; i < text.size();) {
    std::string_view rest = std::string_view(text).substr(i);
    if (nextClose != std::string::npos && nextClose < i) nextClose = text.find('>', i);
    size_t close = nextClose == std::string::npos ? std::string_view::npos : nextClose - i;
    if (close != std::string_view::npos && rest.starts_with(kOpen)) {
      auto tag = ParseHexColor(rest.substr(kOpen.size(), close - kOpen.size()));
      if (tag) tag->a *= color.a;
      stack.push_back(tag.value_or(current()));
      i += close + 1;
    } else if (close != std::string_view::npos && rest.starts_with(kClose)) {
      if (!stack.empty()) stack.pop_back();
      i += kClose.size();
    } else {
      append(text[i++]);
    }
  }
  runs.resize(used);
}

} // namespace engine

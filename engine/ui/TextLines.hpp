#pragma once
#include "engine/math/Types.hpp"

#include <functional>
#include <vector>

namespace engine {

// One shown character of a text and its colour.
struct ShownChar {
  char32_t code;
  Color color;
  bool operator==(const ShownChar&) const = default;
};
using TextLine = std::vector<ShownChar>;

// Breaks a text into lines: at newlines and, when wrapping, at the last space that keeps the
// line within `width` (the space goes; a word longer than the width runs past it). `advance`
// gives a character's width. Each character is looked at a bounded number of times, so a text
// of any length breaks in time linear in it.
std::vector<TextLine> BreakLines(const std::vector<ShownChar>& text, float width, bool wrap,
                                 const std::function<float(char32_t)>& advance);

} // namespace engine

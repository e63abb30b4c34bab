/*
 * Breaks greedily in one pass: characters go onto the last line, and once it is too wide the part
 * after its last space moves to a new line, whose width comes from a running sum instead of being
 * measured again.
 */
#include "engine/ui/TextLines.hpp"

namespace engine {

std::vector<TextLine> BreakLines(const std::vector<ShownChar>& text, float width, bool wrap,
                                 const std::function<float(char32_t)>& advance) {
  std::vector<TextLine> lines(1);
  float lineWidth = 0;
  // The current line's last space, and the width of what follows it: the line's width once it
  // breaks there.
  size_t lastSpace = 0;
  bool hasSpace = false;
  float widthAfterSpace = 0;
  for (const ShownChar& c : text) {
    if (c.code == U'\n') {
      lines.emplace_back();
      lineWidth = 0;
      hasSpace = false;
      continue;
    }
    TextLine& line = lines.back();
    line.push_back(c);
    const float w = advance(c.code);
    lineWidth += w;
    if (c.code == U' ') {
      lastSpace = line.size() - 1;
      hasSpace = true;
      widthAfterSpace = 0;
    } else {
      widthAfterSpace += w;
    }
    if (!wrap || lineWidth <= width || c.code == U' ' || !hasSpace) continue;
    TextLine rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
    // The tail is copied out first, then the cut drops the space too: at width 5 with unit
    // advances, "ab cdef" overflows at 'e', leaving "ab" and a new line "cde" of width 3.
    line.resize(lastSpace);
    lines.push_back(std::move(rest));
    lineWidth = widthAfterSpace;
    hasSpace = false;
  }
  return lines;
}

} // namespace engine

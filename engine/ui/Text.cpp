#include "engine/ui/Text.hpp"

namespace engine {

std::string Text::shownText() const {
  if (!supportRichText) return text;
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    bool tag = text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0;
    size_t close = tag ? text.find('>', i) : std::string::npos;
    if (close == std::string::npos) {
      shown += text[i++];
      continue;
    }
    i = close + 1;
  }
  return shown;
}

} // namespace engine

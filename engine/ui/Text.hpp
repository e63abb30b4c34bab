#pragma once
#include "engine/ui/GUI.hpp"
#include "engine/ui/Graphic.hpp"

#include <string>
#include <vector>

namespace engine {

// Whether a line longer than the rectangle breaks at spaces or runs past the edge.
enum class HorizontalWrapMode { Wrap, Overflow };

// A stretch of shown text in one colour.
struct TextRun {
  std::string text;
  Color color{1, 1, 1, 1};
  bool operator==(const TextRun&) const = default;
};

// A text label. With rich text on, the text keeps its markup (<color=#FFFF00>…</color>) as
// set; only what is shown leaves the tags out.
class Text : public Graphic {
public:
  static void Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText)
        .Field("font", &Text::font)
        .Field("horizontalOverflow", &Text::horizontalOverflow);
  }

  // The characters on screen: the text without its colour tags when rich text is on.
  std::string shownText() const;
  // The shown text in colour runs: the text's colour, and each <color=#RRGGBB[AA]> span's own
  // (its alpha times the text's). Without rich text, one run of the whole text.
  std::vector<TextRun> shownRuns() const;
  // The same into `runs`, reusing its runs and their text's room: a text redrawn in a new colour
  // allocates nothing.
  void ShownRunsInto(std::vector<TextRun>& runs) const;

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  std::string font; // a font file under assets/fonts without ".ttf"; empty: the default font
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
};

} // namespace engine

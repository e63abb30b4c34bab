#pragma once
#include "engine/ui/GUI.hpp"
#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

// A text label. With rich text on, the text keeps its markup (<color=#FFFF00>…</color>) as
// set; only what is shown leaves the tags out.
class Text : public Graphic {
public:
  static void Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText);
  }

  // The characters on screen: the text without its colour tags when rich text is on.
  std::string shownText() const;

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
};

} // namespace engine

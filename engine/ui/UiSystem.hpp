#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/GUI.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiLayout.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class GameObject;

// A graphic as drawn in the last presentation step (headless, drawing is recording).
struct UiDraw {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  std::string object;
  Rect rect;
  Color color{1, 1, 1, 1}; // alpha includes the canvas groups
  std::string sprite;
  float fillAmount = 1; // clamped to 0..1
  std::string text;     // as shown, without rich-text tags
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // What a backend that draws needs beyond the record above.
  float unit = 1;     // screen pixels per layout unit: font sizes and sprite borders scale by it
  int imageType = 0;  // ImageType
  int fillMethod = 0; // FillMethod
  int fillOrigin = 0;
  bool fillClockwise = true;
  std::vector<TextRun> runs; // the shown text in colour runs (alpha includes the groups)
  std::string font;
  bool wrap = true;
};

// The engine module behind the canvases: lays out and draws them at presentation, hit-tests
// them and runs the current event system at the UI step of the frame.
class UiSystem : public EngineSystem {
public:
  UiSystem();
  static UiSystem& Current() { return Engine::Current().Module<UiSystem>(); }

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // Event systems in the order they were enabled; the first is the current one.
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  void MakeCurrent(EventSystem& system);
  EventSystem* currentEventSystem();

  // The layout of the enabled canvases now: their visible graphics, bottom first. It is built
  // anew only when something in it changed since the last one.
  const std::vector<UiElement>& Layout() { return layout_.Update(canvases_); }
  // Layouts built so far: a frame in which nothing on the canvases moved builds none.
  size_t layoutPasses() const { return layout_.builds(); }
  // The topmost raycast target under a screen point in the last layout, or nullptr.
  GameObject* Raycast(Vector2 point) const;

  const std::vector<UiDraw>& LastFrame() const { return drawn_; }
  // The elements of the latest layout, as the last presentation step drew them.
  const std::vector<UiElement>& LastLayout() const { return layout_.elements(); }
  // The first graphic of the last drawing on an object of this name, if any was drawn.
  const UiDraw* FindDrawn(const std::string& objectName) const;

  // Sprite pixel sizes, for Image::SetNativeSize; the render layer installs its lookup.
  using SpriteSizeSource = std::function<std::optional<Vector2>(const std::string& sprite)>;
  void SetSpriteSizeSource(SpriteSizeSource source) { spriteSizes_ = std::move(source); }
  std::optional<Vector2> SpriteSize(const std::string& sprite) const;

  void PointerEvents() override;
  void Present() override;

private:
  // The shown runs of a text, kept while its text, colour and markup switch stay the same:
  // parsing the markup every frame costs more than the rest of its drawing.
  struct ShownText {
    std::string text;
    Color color{0, 0, 0, 0};
    bool richText = false;
    std::vector<TextRun> runs;
    std::string shown;
  };
  const ShownText& Shown(size_t element, const Text& text);
  void Draw(size_t index, const UiElement& element, const UiLayout::Source& source,
            const EventSystem* events);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> eventSystems_;
  UiLayout layout_;
  std::vector<UiDraw> drawn_;         // kept from frame to frame, so redrawing allocates nothing
  std::vector<ShownText> shownTexts_; // per element of the layout
  SpriteSizeSource spriteSizes_;
};

} // namespace engine

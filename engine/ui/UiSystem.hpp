#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/GUI.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class EventSystem;
class GameObject;
class Graphic;

// A graphic as laid out this frame: its screen rectangle and the alpha of its canvas groups.
struct UiElement {
  Ref<Graphic> graphic;
  Rect rect;
  float alpha = 1;
  float unit = 1; // screen pixels per layout unit
};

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

  // Lays out the enabled canvases now: their visible graphics, bottom first.
  const std::vector<UiElement>& Layout();
  // The topmost raycast target under a screen point in the last layout, or nullptr.
  GameObject* Raycast(Vector2 point) const;

  const std::vector<UiDraw>& LastFrame() const { return drawn_; }
  // The elements of the latest layout, as the last presentation step drew them.
  const std::vector<UiElement>& LastLayout() const { return elements_; }
  // The first graphic of the last drawing on an object of this name, if any was drawn.
  const UiDraw* FindDrawn(const std::string& objectName) const;

  // Sprite pixel sizes, for Image::SetNativeSize; the render layer installs its lookup.
  using SpriteSizeSource = std::function<std::optional<Vector2>(const std::string& sprite)>;
  void SetSpriteSizeSource(SpriteSizeSource source) { spriteSizes_ = std::move(source); }
  std::optional<Vector2> SpriteSize(const std::string& sprite) const;

  void PointerEvents() override;
  void Present() override;

private:
  // The UI components of one object, found once: looking them up by type every frame costs
  // more than the rest of the layout. Valid while the object and those components live and no
  // component was added or removed.
  struct Parts {
    Ref<GameObject> object;
    size_t componentCount = 0;
    std::vector<Ref<Component>> found;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<Graphic*> graphics;
    bool Valid(const GameObject& o) const;
  };
  const Parts& PartsOf(GameObject& object);
  void PruneParts();
  void Walk(const Transform& transform, const RectTransform::Space& space, float alpha,
            bool isRoot);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> eventSystems_;
  std::vector<UiElement> elements_;
  std::unordered_map<const GameObject*, Parts> parts_;
  size_t walked_ = 0; // objects visited by the last layout
  std::vector<UiDraw> drawn_;
  SpriteSizeSource spriteSizes_;
};

} // namespace engine

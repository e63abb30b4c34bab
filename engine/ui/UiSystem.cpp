/*
 * Turns the live canvases into one drawing record per visible graphic, and answers hit tests from
 * the same layout. Canvases and event systems are held as weak entries that are dropped once they
 * read as null. Present refreshes the layout, then fills the records by element index, reusing
 * last frame's slots; Raycast reads the layout as last built and does not refresh it.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace engine {

namespace {

// Gives the input script the centre of the named object's screen rectangle, or nothing when there
// is no such object or it has no RectTransform.
std::optional<Vector2> LocateObject(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return std::nullopt;
  auto* rect = object->GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

// A button tints the graphics on its own object: pressed while a pointer holds it, greyed out
// while it is not interactable.
Color ButtonTint(const Button* button, const EventSystem* events) {
  // White is the neutral tint, as colours are multiplied by it.
  if (!button || !button->enabled()) return {1, 1, 1, 1};
  if (!button->interactable) return button->disabledColor;
  return events && events->IsPressing(button->gameObject()) ? button->pressedColor
                                                            : Color{1, 1, 1, 1};
}

// The fields of a drawing that only an image has, or their defaults for other graphics.
void DrawImage(UiDraw& draw, const Image* image) {
  // The record may have held an image last frame, so each image field is reset rather than left as
  // it was.
  if (!image) {
    draw.sprite.clear();
    draw.fillAmount = 1;
    draw.imageType = draw.fillMethod = draw.fillOrigin = 0;
    draw.fillClockwise = true;
    return;
  }
  draw.sprite = image->sprite;
  draw.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
  draw.imageType = static_cast<int>(image->type);
  draw.fillMethod = static_cast<int>(image->fillMethod);
  draw.fillOrigin = image->fillOrigin;
  draw.fillClockwise = image->fillClockwise;
}

// The fields of a drawing that only a text has, at their defaults.
void ClearText(UiDraw& draw) {
  draw.text.clear();
  draw.fontSize = 0;
  draw.alignment = TextAnchor::UpperLeft;
  draw.font.clear();
  draw.wrap = true;
  draw.runs.clear();
}

} // namespace

UiSystem::UiSystem() { InputSystem::Current().script().SetObjectLocator(LocateObject); }

void UiSystem::AddCanvas(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiSystem::AddEventSystem(EventSystem& system) {
  // Removing first keeps a system from being listed twice; one added again moves to the back.
  RemoveEventSystem(system);
  eventSystems_.emplace_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) {
  std::erase_if(eventSystems_, [&](const Ref<EventSystem>& e) { return !e || e.Get() == &system; });
}

void UiSystem::MakeCurrent(EventSystem& system) {
  RemoveEventSystem(system);
  // The front entry is the current one, so the others keep their order behind it.
  eventSystems_.emplace(eventSystems_.begin(), &system);
}

EventSystem* UiSystem::currentEventSystem() {
  // Dead entries go first, so a destroyed system hands over to the next in line.
  std::erase_if(eventSystems_, [](const Ref<EventSystem>& e) { return !e; });
  return eventSystems_.empty() ? nullptr : eventSystems_.front().Get();
}

GameObject* UiSystem::Raycast(Vector2 point) const {
  const auto& elements = layout_.elements();
  // Elements are stored bottom first, so walking backwards meets the topmost graphic first. A
  // graphic may have been destroyed since the layout was built, hence the null check.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Graphic* graphic = it->graphic.Get();
    if (graphic && graphic->raycastTarget && it->rect.Contains(point))
      return &graphic->gameObject();
  }
  return nullptr;
}

const UiDraw* UiSystem::FindDrawn(const std::string& objectName) const {
  auto it = std::ranges::find(drawn_, objectName, &UiDraw::object);
  return it == drawn_.end() ? nullptr : &*it;
}

std::optional<Vector2> UiSystem::SpriteSize(const std::string& sprite) const {
  return spriteSizes_ ? spriteSizes_(sprite) : std::nullopt;
}

void UiSystem::PointerEvents() {
  EventSystem* system = currentEventSystem();
  if (system) system->Process();
}

void UiSystem::Present() {
  // Must come before sources() is read: the layout fills both lists together, so index i means the
  // same graphic in each.
  const auto& elements = Layout();
  const EventSystem* events = currentEventSystem();
  drawn_.resize(elements.size());
  shownTexts_.resize(elements.size());
  for (size_t i = 0; i < elements.size(); ++i)
    Draw(i, elements[i], layout_.sources()[i], events);
}

// Drawn in place over the last frame's record, so unchanged strings and runs cost no allocation.
void UiSystem::Draw(size_t index, const UiElement& element, const UiLayout::Source& source,
                    const EventSystem* events) {
  const Graphic& graphic = *element.graphic;
  const Color tint = ButtonTint(source.button, events);
  UiDraw& draw = drawn_[index];
  draw.kind = source.text ? UiDraw::Kind::Text : UiDraw::Kind::Image;
  draw.object = graphic.gameObject().name();
  draw.rect = element.rect;
  draw.unit = element.unit;
  draw.color = graphic.color * tint;
  // Group alpha multiplies in last: a graphic at 0.5 under a white tint in a group at 0.5 is drawn
  // at 0.25.
  draw.color.a *= element.alpha;
  DrawImage(draw, source.image);
  if (!source.text) return ClearText(draw);
  const Text& text = *source.text;
  const ShownText& shown = Shown(index, text);
  draw.text = shown.shown;
  draw.fontSize = text.fontSize;
  draw.alignment = text.alignment;
  draw.font = text.font;
  draw.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
  // Copied, as the tint and group alpha below change from frame to frame; applied to the kept
  // runs, they would compound with each drawing.
  draw.runs = shown.runs;
  for (auto& run : draw.runs)
    run.color = run.color * tint * Color{1, 1, 1, element.alpha};
}

const UiSystem::ShownText& UiSystem::Shown(size_t element, const Text& text) {
  ShownText& shown = shownTexts_[element];
  // Slots belong to layout positions, not to texts. When elements shift, a slot meets a different
  // text, the comparison fails and the markup is parsed again.
  if (shown.text == text.text && shown.color == text.color &&
      shown.richText == text.supportRichText)
    return shown;
  shown.text = text.text;
  shown.color = text.color;
  shown.richText = text.supportRichText;
  text.ShownRunsInto(shown.runs);
  // Joined from the runs just parsed, since shownText() would parse the markup a second time.
  shown.shown.clear();
  for (const auto& run : shown.runs)
    shown.shown += run.text;
  return shown;
}

} // namespace engine

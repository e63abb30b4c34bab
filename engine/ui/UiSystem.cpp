#include "engine/ui/UiSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace engine {

namespace {

std::optional<Vector2> LocateObject(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  if (!object) return std::nullopt;
  auto* rect = object->GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

// A button tints the graphics on its own object: pressed while a pointer holds it, greyed out
// while it is not interactable.
Color ButtonTint(const GameObject& object) {
  auto* button = object.GetComponent<Button>();
  if (!button || !button->enabled()) return {1, 1, 1, 1};
  if (!button->interactable) return button->disabledColor;
  EventSystem* events = EventSystem::current();
  return events && events->IsPressing(object) ? button->pressedColor : Color{1, 1, 1, 1};
}

UiDraw DrawOf(const UiElement& element) {
  const Graphic& graphic = *element.graphic;
  UiDraw draw;
  draw.object = graphic.gameObject().name();
  draw.rect = element.rect;
  draw.unit = element.unit;
  draw.color = graphic.color * ButtonTint(graphic.gameObject());
  draw.color.a *= element.alpha;
  if (auto* image = dynamic_cast<const Image*>(&graphic)) {
    draw.sprite = image->sprite;
    draw.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
    draw.imageType = static_cast<int>(image->type);
    draw.fillMethod = static_cast<int>(image->fillMethod);
    draw.fillOrigin = image->fillOrigin;
    draw.fillClockwise = image->fillClockwise;
  } else if (auto* text = dynamic_cast<const Text*>(&graphic)) {
    draw.kind = UiDraw::Kind::Text;
    draw.text = text->shownText();
    draw.fontSize = text->fontSize;
    draw.alignment = text->alignment;
    draw.font = text->font;
    draw.wrap = text->horizontalOverflow == HorizontalWrapMode::Wrap;
    draw.runs = text->shownRuns();
    for (auto& run : draw.runs)
      run.color = run.color * ButtonTint(graphic.gameObject()) * Color{1, 1, 1, element.alpha};
  }
  return draw;
}

} // namespace

UiSystem::UiSystem() { InputSystem::Current().script().SetObjectLocator(LocateObject); }

void UiSystem::AddCanvas(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiSystem::AddEventSystem(EventSystem& system) {
  RemoveEventSystem(system);
  eventSystems_.emplace_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) {
  std::erase_if(eventSystems_, [&](const Ref<EventSystem>& e) { return !e || e.Get() == &system; });
}

void UiSystem::MakeCurrent(EventSystem& system) {
  RemoveEventSystem(system);
  eventSystems_.emplace(eventSystems_.begin(), &system);
}

EventSystem* UiSystem::currentEventSystem() {
  std::erase_if(eventSystems_, [](const Ref<EventSystem>& e) { return !e; });
  return eventSystems_.empty() ? nullptr : eventSystems_.front().Get();
}

bool UiSystem::Parts::Valid(const GameObject& o) const {
  if (object.Get() != &o || o.components().size() != componentCount) return false;
  return std::ranges::all_of(found, [](const Ref<Component>& c) { return bool(c); });
}

const UiSystem::Parts& UiSystem::PartsOf(GameObject& object) {
  Parts& parts = parts_[&object];
  if (parts.Valid(object)) return parts;
  parts = Parts{};
  parts.object = &object;
  parts.componentCount = object.components().size();
  auto keep = [&](auto* component) {
    if (component) parts.found.emplace_back(component);
    return component;
  };
  parts.canvas = keep(object.GetComponent<Canvas>());
  parts.rect = keep(object.GetComponent<RectTransform>());
  parts.group = keep(object.GetComponent<CanvasGroup>());
  for (Graphic* graphic : object.GetComponents<Graphic>())
    parts.graphics.push_back(keep(graphic));
  return parts;
}

void UiSystem::PruneParts() {
  if (parts_.size() <= 2 * walked_ + 64) return;
  std::erase_if(parts_, [](const auto& entry) { return !entry.second.object; });
}

const std::vector<UiElement>& UiSystem::Layout() {
  elements_.clear();
  walked_ = 0;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (auto& canvas : canvases_)
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas.Get());
  std::ranges::stable_sort(roots, {}, &Canvas::sortingOrder);
  for (Canvas* root : roots)
    Walk(root->transform(), RectTransform::SpaceOf(root->transform()), 1, true);
  PruneParts();
  return elements_;
}

void UiSystem::Walk(const Transform& transform, const RectTransform::Space& parent, float alpha,
                    bool isRoot) {
  GameObject& object = transform.gameObject();
  if (!object.activeSelf()) return;
  ++walked_;
  const Parts& parts = PartsOf(object);
  RectTransform::Space space = parent;
  if (!isRoot) {
    // A nested canvas switched off hides its branch, as a root one does.
    if (parts.canvas && !parts.canvas->enabled()) return;
    if (parts.rect) space = parts.rect->Place(parent);
  }
  if (parts.group) alpha *= parts.group->alpha;
  for (Graphic* graphic : parts.graphics)
    if (graphic->enabled())
      elements_.push_back({Ref<Graphic>(graphic), space.rect, alpha, space.unit});
  for (const Transform* child : transform.children())
    Walk(*child, space, alpha, false);
}

GameObject* UiSystem::Raycast(Vector2 point) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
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
  if (!system) return;
  Layout();
  system->Process();
}

void UiSystem::Present() {
  drawn_.clear();
  for (const auto& element : Layout())
    if (element.graphic) drawn_.push_back(DrawOf(element));
}

} // namespace engine

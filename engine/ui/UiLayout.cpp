#include "engine/ui/UiLayout.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace engine {

const std::vector<UiElement>& UiLayout::Update(std::vector<Ref<Canvas>>& canvases) {
  std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
  roots_.clear();
  for (auto& canvas : canvases)
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots_.push_back(canvas.Get());
  std::ranges::stable_sort(roots_, {}, &Canvas::sortingOrder);
  if (!Replays()) Build();
  return elements_;
}

// Nodes are replayed in visiting order, so each object is reached only after its parent's
// children were matched by instance id: a destroyed or replaced object stops the replay before
// anything of it is read.
bool UiLayout::Replays() {
  replaying_ = true;
  replayed_ = 0;
  bool same = SignRoots() &&
              std::ranges::all_of(nodes_, [&](const Node& node) { return Sign(node); }) &&
              replayed_ == tape_.size();
  replaying_ = false;
  return same;
}

void UiLayout::Build() {
  ++builds_;
  tape_.clear();
  nodes_.clear();
  elements_.clear();
  sources_.clear();
  SignRoots();
  for (Canvas* root : roots_)
    Walk(root->transform(), RectTransform::SpaceOf(root->transform()), 1, true);
  PruneParts();
}

void UiLayout::Walk(const Transform& transform, const RectTransform::Space& parent, float alpha,
                    bool isRoot) {
  GameObject& object = transform.gameObject();
  const Parts* parts = object.activeSelf() ? &PartsOf(object) : nullptr;
  nodes_.push_back({&object, parts, isRoot});
  Sign(nodes_.back());
  if (!parts) return;
  RectTransform::Space space = parent;
  if (!isRoot) {
    // A nested canvas switched off hides its branch, as a root one does.
    if (parts->canvas && !parts->canvas->enabled()) return;
    if (parts->rect) space = parts->rect->Place(parent);
  }
  if (parts->group) alpha *= parts->group->alpha;
  for (const auto& drawn : parts->graphics) {
    if (!drawn.graphic->enabled()) continue;
    elements_.push_back({Ref<Graphic>(drawn.graphic), space.rect, alpha, space.unit});
    sources_.push_back({drawn.image, drawn.text, parts->button});
  }
  for (const Transform* child : transform.children())
    Walk(*child, space, alpha, false);
}

bool UiLayout::Parts::Matches(const GameObject& object) const {
  if (object.GetInstanceID() != objectId) return false;
  const auto& components = object.components();
  return std::ranges::equal(components, componentIds, {},
                            [](const auto& c) { return c->GetInstanceID(); });
}

const UiLayout::Parts& UiLayout::PartsOf(GameObject& object) {
  Parts& parts = parts_[&object];
  parts.usedBy = builds_;
  if (parts.Matches(object)) return parts;
  parts = Parts{};
  parts.usedBy = builds_;
  parts.objectId = object.GetInstanceID();
  for (const auto& component : object.components())
    parts.componentIds.push_back(component->GetInstanceID());
  parts.canvas = object.GetComponent<Canvas>();
  parts.rect = object.GetComponent<RectTransform>();
  parts.group = object.GetComponent<CanvasGroup>();
  parts.button = object.GetComponent<Button>();
  for (Graphic* graphic : object.GetComponents<Graphic>())
    parts.graphics.push_back(
        {graphic, dynamic_cast<const Image*>(graphic), dynamic_cast<const Text*>(graphic)});
  return parts;
}

// Parts of objects no longer visited go once they outnumber the visited ones; until then a
// stale entry is harmless, as it is matched by instance ids before use.
void UiLayout::PruneParts() {
  if (parts_.size() <= 2 * nodes_.size() + 64) return;
  std::erase_if(parts_, [&](const auto& entry) { return entry.second.usedBy != builds_; });
}

bool UiLayout::SignRoots() {
  if (!Put(Display::Width()) || !Put(Display::Height()) || !Put(roots_.size())) return false;
  return std::ranges::all_of(roots_, [&](const Canvas* root) {
    return Put(root->GetInstanceID()) && Put(root->scaleFactor());
  });
}

bool UiLayout::Sign(const Node& node) {
  const GameObject& object = *node.object;
  if (!Put(object.activeSelf())) return false;
  if (!object.activeSelf()) return true;
  const Parts& parts = *node.parts;
  if (!parts.Matches(object)) return false;
  if (!node.isRoot && parts.canvas) {
    const bool shown = parts.canvas->enabled();
    if (!Put(shown)) return false;
    if (!shown) return true;
  }
  if (!node.isRoot && parts.rect && !SignRect(*parts.rect)) return false;
  if (parts.group && !Put(parts.group->alpha)) return false;
  for (const auto& drawn : parts.graphics)
    if (!Put(drawn.graphic->enabled())) return false;
  const auto& children = object.transform().children();
  if (!Put(children.size())) return false;
  return std::ranges::all_of(
      children, [&](const Transform* child) { return Put(child->gameObject().GetInstanceID()); });
}

bool UiLayout::SignRect(const RectTransform& rect) {
  const Vector3& scale = rect.transform().localScale();
  return Put(rect.anchorMin) && Put(rect.anchorMax) && Put(rect.pivot) &&
         Put(rect.anchoredPosition) && Put(rect.sizeDelta) && Put(scale.x) && Put(scale.y);
}

// Floats are compared by their bits: any change at all builds anew.
template <class T> bool UiLayout::Put(T value) {
  if constexpr (std::is_same_v<T, Vector2>)
    return Put(value.x) && Put(value.y);
  else if constexpr (std::is_floating_point_v<T>)
    return Word(std::bit_cast<uint32_t>(value));
  else
    return Word(static_cast<uint32_t>(value));
}

bool UiLayout::Word(uint32_t word) {
  if (!replaying_) {
    tape_.push_back(word);
    return true;
  }
  return replayed_ < tape_.size() && tape_[replayed_++] == word;
}

} // namespace engine

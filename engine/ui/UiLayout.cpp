#include "engine/ui/UiLayout.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace engine {

const std::vector<UiElement>& UiLayout::Update(std::vector<Ref<Canvas>>& canvases) {
  std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
  roots_.clear();
  for (auto& canvas : canvases)
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots_.push_back(canvas.Get());
  // Canvases are mostly listed in drawing order already; sorting would still take a buffer.
  if (!std::ranges::is_sorted(roots_, {}, &Canvas::sortingOrder))
    std::ranges::stable_sort(roots_, {}, &Canvas::sortingOrder);
  if (!Replays()) Build();
  return elements_;
}

// Nodes are compared in visiting order, so each object is reached only after its parent's
// children were matched by instance id: a destroyed or replaced object stops the comparison
// before anything of it is read.
bool UiLayout::Replays() {
  SeeRoots(rootsNow_);
  if (Display::Width() != screenWidth_ || Display::Height() != screenHeight_) return false;
  if (rootsNow_ != rootsSeen_) return false;
  return std::ranges::all_of(nodes_, [&](const Node& node) { return Replays(node); });
}

bool UiLayout::Replays(const Node& node) const {
  const GameObject& object = *node.object;
  if (object.activeSelf() != node.inputs.active) return false;
  if (!node.inputs.active) return true;
  const Parts& parts = *node.parts;
  if (!parts.Matches(object) || Read(node) != node.inputs) return false;
  if (!node.inputs.shown) return true;
  const int* mark = marks_.data() + node.marks;
  for (const auto& drawn : parts.graphics)
    if (*mark++ != drawn.graphic->enabled()) return false;
  const auto& children = object.transform().children();
  if (*mark++ != static_cast<int>(children.size())) return false;
  for (const Transform* child : children)
    if (*mark++ != child->gameObject().GetInstanceID()) return false;
  return true;
}

void UiLayout::Build() {
  ++builds_;
  screenWidth_ = Display::Width();
  screenHeight_ = Display::Height();
  std::swap(rootsSeen_, rootsNow_);
  nodes_.clear();
  marks_.clear();
  elements_.clear();
  sources_.clear();
  for (Canvas* root : roots_)
    Walk(root->transform(), RectTransform::SpaceOf(root->transform()), 1, true);
  PruneParts();
}

void UiLayout::Walk(const Transform& transform, const RectTransform::Space& parent, float alpha,
                    bool isRoot) {
  GameObject& object = transform.gameObject();
  const Parts* parts = object.activeSelf() ? &PartsOf(object) : nullptr;
  Node node{&object, parts, isRoot, {}, marks_.size()};
  if (parts) node.inputs = Read(node);
  nodes_.push_back(node);
  if (!parts || !node.inputs.shown) return;
  Mark(node);
  RectTransform::Space space = parent;
  if (!isRoot && parts->rect) space = parts->rect->Place(parent);
  if (parts->group) alpha *= parts->group->alpha;
  for (const auto& drawn : parts->graphics) {
    if (!drawn.graphic->enabled()) continue;
    elements_.push_back({Ref<Graphic>(drawn.graphic), space.rect, alpha, space.unit});
    sources_.push_back({drawn.image, drawn.text, parts->button});
  }
  for (const Transform* child : transform.children())
    Walk(*child, space, alpha, false);
}

// The inputs of an active object; a nested canvas switched off hides its branch, as a root one
// does.
UiLayout::Inputs UiLayout::Read(const Node& node) {
  const Parts& parts = *node.parts;
  Inputs inputs;
  inputs.active = true;
  if (node.isRoot) return inputs;
  if (parts.canvas) inputs.shown = parts.canvas->enabled();
  if (parts.rect) {
    const RectTransform& rect = *parts.rect;
    const Vector3& scale = rect.transform().localScale();
    inputs.anchorMin = rect.anchorMin;
    inputs.anchorMax = rect.anchorMax;
    inputs.pivot = rect.pivot;
    inputs.position = rect.anchoredPosition;
    inputs.size = rect.sizeDelta;
    inputs.scale = {scale.x, scale.y};
  }
  if (parts.group) inputs.alpha = parts.group->alpha;
  return inputs;
}

// What a shown object's graphics and children were: which graphics were on, and the children's
// instance ids in order.
void UiLayout::Mark(const Node& node) {
  for (const auto& drawn : node.parts->graphics)
    marks_.push_back(drawn.graphic->enabled());
  const auto& children = node.object->transform().children();
  marks_.push_back(static_cast<int>(children.size()));
  for (const Transform* child : children)
    marks_.push_back(child->gameObject().GetInstanceID());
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

void UiLayout::SeeRoots(std::vector<RootSeen>& seen) const {
  seen.clear();
  for (const Canvas* root : roots_)
    seen.push_back({root->GetInstanceID(), root->scaleFactor()});
}

} // namespace engine

#include "engine/ui/UiLayout.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Drawing order, equal orders as listed. An insertion sort: a screen has a handful of root
// canvases, and std::stable_sort would take a buffer from the heap on every use.
void SortByDrawingOrder(std::vector<Canvas*>& roots) {
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
      std::swap(roots[j], roots[j - 1]);
}

// Bit for bit, as the kept inputs are compared (plain floats: no padding).
template <class T> bool Same(const T& a, const T& b) { return !std::memcmp(&a, &b, sizeof(T)); }

} // namespace

const std::vector<UiElement>& UiLayout::Update(std::vector<Ref<Canvas>>& canvases) {
  std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
  roots_.clear();
  for (auto& canvas : canvases)
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots_.push_back(canvas.Get());
  SortByDrawingOrder(roots_);
  if (!Replays()) Build();
  return elements_;
}

// Inline: replaying runs these for every object, and a call costs as much as they do.
inline bool UiLayout::Parts::Matches(const GameObject& object) const {
  if (object.GetInstanceID() != objectId) return false;
  const auto& components = object.components();
  return std::ranges::equal(components, componentIds, {},
                            [](const auto& c) { return c->GetInstanceID(); });
}

// What the layout reads of an active object; a nested canvas switched off hides its branch, as a
// root one does.
inline UiLayout::Inputs UiLayout::Read(const Node& node) {
  Inputs inputs;
  if (node.isRoot) return inputs;
  const Parts& parts = *node.parts;
  if (parts.canvas) inputs.shown = parts.canvas->enabled();
  if (parts.rect) {
    const RectTransform& rect = *parts.rect;
    const Vector3& scale = node.object->transform().localScale();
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

// The inputs Read takes, compared where they live instead of copied out first: replaying does
// this for every object.
inline bool UiLayout::Holds(const Node& node) {
  const Inputs& was = node.inputs;
  if (node.isRoot) return true;
  const Parts& parts = *node.parts;
  if (parts.canvas && parts.canvas->enabled() != was.shown) return false;
  if (parts.rect) {
    const RectTransform& rect = *parts.rect;
    const Vector3& scale = node.object->transform().localScale();
    if (!Same(rect.anchorMin, was.anchorMin) || !Same(rect.anchorMax, was.anchorMax) ||
        !Same(rect.pivot, was.pivot) || !Same(rect.anchoredPosition, was.position) ||
        !Same(rect.sizeDelta, was.size) || !Same(Vector2{scale.x, scale.y}, was.scale))
      return false;
  }
  return !parts.group || Same(parts.group->alpha, was.alpha);
}

inline bool UiLayout::Replays(const Node& node, const int*& mark) const {
  const GameObject& object = *node.object;
  if (object.activeSelf() != node.active) return false;
  if (!node.active) return true;
  const Parts& parts = *node.parts;
  if (!parts.Matches(object)) return false;
  if (!Holds(node)) return false;
  if (!node.inputs.shown) return true;
  for (const auto& drawn : parts.graphics)
    if (*mark++ != drawn.graphic->enabled()) return false;
  const auto& children = object.transform().children();
  if (*mark++ != static_cast<int>(children.size())) return false;
  for (const Transform* child : children)
    if (*mark++ != child->gameObject().GetInstanceID()) return false;
  return true;
}

// Nodes are compared in visiting order, so each object is reached only after its parent's
// children were matched by instance id: a destroyed or replaced object stops the comparison
// before anything of it is read. The marks are read in the order the build wrote them.
bool UiLayout::Replays() {
  if (Display::Width() != screenWidth_ || Display::Height() != screenHeight_) return false;
  if (!std::ranges::equal(roots_, rootsSeen_, {}, RootSeen::Of)) return false;
  const int* mark = marks_.data();
  for (const Node& node : nodes_)
    if (!Replays(node, mark)) return false;
  return true;
}

void UiLayout::Build() {
  ++builds_;
  screenWidth_ = Display::Width();
  screenHeight_ = Display::Height();
  rootsSeen_.clear();
  for (const Canvas* root : roots_)
    rootsSeen_.push_back(RootSeen::Of(root));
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
  Node node{&object, parts, isRoot, parts != nullptr, {}};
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

} // namespace engine

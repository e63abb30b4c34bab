#include "engine/ui/EventSystem.hpp"

#include "engine/input/InputSystem.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/UiSystem.hpp"

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr int kMousePointer = -1;

bool Receives(const Component& component) {
  if (component.IsDead()) return false;
  if (auto* behaviour = dynamic_cast<const Behaviour*>(&component))
    return behaviour->isActiveAndEnabled();
  return component.gameObject().activeInHierarchy();
}

GameObject* ParentOf(GameObject* object) {
  Transform* parent = object ? object->transform().parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

template <class Handler> bool Handles(const GameObject& object) {
  for (auto& component : object.components())
    if (dynamic_cast<Handler*>(component.get()) && Receives(*component)) return true;
  return false;
}

// The first object from `from` up the hierarchy with a handler of this kind.
template <class Handler> GameObject* HandlerUp(GameObject* from) {
  for (GameObject* object = from; object; object = ParentOf(object))
    if (Handles<Handler>(*object)) return object;
  return nullptr;
}

// Calls every receiving handler of this kind on the object; a handler may destroy or deactivate
// objects, so each one is checked again just before its call.
template <class Handler, class Call> void Execute(GameObject* object, Call call) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (auto& component : object->components())
    if (dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
  for (auto& target : targets) {
    Component* component = target.Get();
    if (!component || !Receives(*component)) continue;
    Engine::Guard(component, "pointer event", [&] { call(*dynamic_cast<Handler*>(component)); });
  }
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* object) {
  for (; object; object = ParentOf(object))
    if (object == ancestor) return true;
  return false;
}

// The objects from `from` up to, not including, `end`.
std::vector<Ref<GameObject>> ChainBelow(GameObject* from, GameObject* end) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = from; o && o != end; o = ParentOf(o))
    chain.emplace_back(o);
  return chain;
}

} // namespace

EventSystem* EventSystem::current() {
  return Engine::TryCurrent() ? UiSystem::Current().currentEventSystem() : nullptr;
}

void EventSystem::SetCurrent(EventSystem& system) { UiSystem::Current().MakeCurrent(system); }

void EventSystem::OnEnable() { UiSystem::Current().AddEventSystem(*this); }

void EventSystem::OnDisable() { UiSystem::Current().RemoveEventSystem(*this); }

bool EventSystem::IsPressing(const GameObject& object) const {
  return std::ranges::any_of(
      pointers_, [&](const auto& entry) { return entry.second.pointerPress.Get() == &object; });
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  auto& input = InputSystem::Current();
  for (const Touch& touch : input.touches()) {
    bool canceled = touch.phase == TouchPhase::Canceled;
    ProcessPointer(touch.fingerId, {touch.position, touch.deltaPosition,
                                    touch.phase == TouchPhase::Began, touch.released(), canceled});
  }
  if (!input.mousePresent()) return;
  Vector2 last =
      pointers_.contains(kMousePointer) ? pointers_[kMousePointer].position : input.mousePosition();
  ProcessPointer(kMousePointer, {input.mousePosition(), input.mousePosition() - last,
                                 input.MouseWentDown(0), input.MouseWentUp(0), false});
}

void EventSystem::ProcessPointer(int pointerId, const Sample& sample) {
  PointerEventData& pointer = pointers_[pointerId];
  pointer.pointerId = pointerId;
  pointer.position = sample.position;
  pointer.delta = sample.delta;
  // Handlers may destroy what was hit, so it is held by a handle.
  Ref<GameObject> hit(UiSystem::Current().Raycast(sample.position));
  if (sample.pressed) {
    Hover(pointer, hit.Get());
    Press(pointer, hit);
  }
  if (sample.released) {
    Release(pointer, hit, sample.canceled);
    // A lifted finger leaves whatever it was over; the mouse stays where it is.
    if (pointerId != kMousePointer) {
      Hover(pointer, nullptr);
      pointers_.erase(pointerId);
    }
    return;
  }
  Hover(pointer, hit.Get());
  Drag(pointer);
}

void EventSystem::Press(PointerEventData& pointer, const Ref<GameObject>& hit) {
  pointer.eligibleForClick = true;
  pointer.dragging = false;
  pointer.delta = {0, 0};
  pointer.pressPosition = pointer.position;
  Ref<GameObject> pressed(HandlerUp<IPointerDownHandler>(hit.Get()));
  Execute<IPointerDownHandler>(pressed.Get(),
                               [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
  // An object that only clicks still owns the press, so its click can be matched on release.
  if (!pressed) pressed = HandlerUp<IPointerClickHandler>(hit.Get());
  pointer.pointerPress = pressed;
  pointer.rawPointerPress = hit;
  pointer.pointerDrag = HandlerUp<IDragHandler>(hit.Get());
}

void EventSystem::Release(PointerEventData& pointer, const Ref<GameObject>& hit, bool canceled) {
  Ref<GameObject> pressed = pointer.pointerPress;
  Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
  bool clicked = !canceled && pointer.eligibleForClick && pressed &&
                 pressed.Get() == HandlerUp<IPointerClickHandler>(hit.Get());
  if (clicked)
    Execute<IPointerClickHandler>(pressed.Get(),
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
  if (pointer.dragging)
    Execute<IEndDragHandler>(pointer.pointerDrag.Get(),
                             [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
  pointer.eligibleForClick = false;
  pointer.dragging = false;
  pointer.pointerPress.Reset();
  pointer.rawPointerPress.Reset();
  pointer.pointerDrag.Reset();
}

void EventSystem::Drag(PointerEventData& pointer) {
  GameObject* target = pointer.pointerDrag.Get();
  if (!target || pointer.delta == Vector2{0, 0}) return;
  if (!pointer.dragging) {
    if (glm::length(pointer.position - pointer.pressPosition) <
        static_cast<float>(pixelDragThreshold))
      return;
    Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
    pointer.dragging = true;
    // A drag taken by another object ends the press: its object is released now, unclicked.
    if (GameObject* pressed = pointer.pointerPress.Get(); pressed && pressed != target) {
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
      pointer.eligibleForClick = false;
      pointer.pointerPress.Reset();
      pointer.rawPointerPress.Reset();
    }
  }
  Execute<IDragHandler>(pointer.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(pointer); });
}

void EventSystem::Hover(PointerEventData& pointer, GameObject* hit) {
  GameObject* previous = pointer.pointerEnter.Get();
  if (previous == hit) return;
  // Objects both under the old and the new hit stay entered. The chains are taken before any
  // handler runs, since handlers may change the hierarchy.
  GameObject* shared = hit;
  while (shared && !IsAncestorOrSelf(shared, previous))
    shared = ParentOf(shared);
  auto left = ChainBelow(previous, shared);
  auto entered = ChainBelow(hit, shared);
  pointer.pointerEnter = hit;
  for (auto& o : left)
    Execute<IPointerExitHandler>(o.Get(),
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
  for (auto& o : entered)
    Execute<IPointerEnterHandler>(o.Get(),
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
}

} // namespace engine

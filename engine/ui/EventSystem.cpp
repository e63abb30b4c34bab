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
// objects, so each one is checked again just before its call. Whether any handler was called.
template <class Handler, class Call> bool Execute(GameObject* object, Call call) {
  if (!object) return false;
  std::vector<Ref<Component>> targets;
  for (auto& component : object->components())
    if (dynamic_cast<Handler*>(component.get())) targets.emplace_back(component.get());
  bool called = false;
  for (auto& target : targets) {
    Component* component = target.Get();
    if (!component || !Receives(*component)) continue;
    called = true;
    Engine::Guard(component, "pointer event", [&] { call(*dynamic_cast<Handler*>(component)); });
  }
  return called;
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

// One frame of pointer events. Handlers may switch the event system off or destroy it: the pass
// keeps the pointer state it works on alive, and stops at the first step after that. Each step
// takes what it owes a pointer (a release, an end of drag) off the pointer's state before it
// calls handlers, so that switching off owes only what is still left.
class EventSystem::Pass {
public:
  struct Sample {
    Vector2 position;
    Vector2 delta;
    bool pressed;
    bool released;
    bool canceled;
  };

  explicit Pass(EventSystem& system)
      : system_(&system), pointers_(system.pointers_),
        dragThreshold_(static_cast<float>(system.pixelDragThreshold)) {}

  void Pointer(int pointerId, const Sample& sample);
  Vector2 LastPosition(int pointerId, Vector2 otherwise) const {
    auto it = pointers_->find(pointerId);
    return it == pointers_->end() ? otherwise : it->second.position;
  }
  // What the pointers still hold: each press released unclicked, each drag ended.
  static void Cancel(Pointers& pointers);

private:
  // Still this system's pass: it exists, is on, and was not switched off on the way.
  bool Live() const { return system_ && system_->pointers_ == pointers_; }
  // The layout is brought up to date before the first hit test, and again after handlers ran,
  // as they may have hidden or moved what it shows. A frame without pointers needs none.
  Ref<GameObject> Raycast(Vector2 at);
  template <class Handler, class Call> bool Send(GameObject* object, Call call) {
    if (Execute<Handler>(object, call)) layoutStale_ = true;
    return Live();
  }
  bool Press(PointerEventData& pointer, const Ref<GameObject>& hit);
  bool Release(PointerEventData& pointer, const Ref<GameObject>& hit, bool canceled);
  bool Drag(PointerEventData& pointer);
  bool Hover(PointerEventData& pointer, GameObject* hit);

  Ref<EventSystem> system_;
  std::shared_ptr<Pointers> pointers_;
  float dragThreshold_;
  bool layoutStale_ = true;
};

EventSystem* EventSystem::current() {
  return Engine::TryCurrent() ? UiSystem::Current().currentEventSystem() : nullptr;
}

void EventSystem::SetCurrent(EventSystem& system) {
  EventSystem* was = current();
  UiSystem::Current().MakeCurrent(system);
  // The one that stops handling pointers lets go of what they hold, as if switched off.
  if (was && was != &system) was->LetGo();
}

void EventSystem::OnEnable() { UiSystem::Current().AddEventSystem(*this); }

void EventSystem::OnDisable() {
  UiSystem::Current().RemoveEventSystem(*this);
  LetGo();
}

void EventSystem::LetGo() {
  // Fresh state first: the releases below may run handlers that switch this system on again, or
  // destroy it.
  auto held = std::exchange(pointers_, std::make_shared<Pointers>());
  Pass::Cancel(*held);
}

bool EventSystem::IsPressing(const GameObject& object) const {
  return std::ranges::any_of(
      *pointers_, [&](const auto& entry) { return entry.second.pointerPress.Get() == &object; });
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  auto it = pointers_->find(pointerId);
  return it == pointers_->end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  auto& input = InputSystem::Current();
  // Most frames have no pointer at all: no pass, no copy, no layout.
  if (input.touches().empty() && !input.mousePresent()) return;
  Pass pass(*this);
  // The touch list is copied, into the list kept from the last frame: a handler may run scripted
  // input, or destroy this system (the copy then goes with the pass).
  auto alive = HandleCell();
  std::vector<Touch> touches = std::move(touchesCopy_);
  touches.assign(input.touches().begin(), input.touches().end());
  for (const Touch& touch : touches) {
    bool canceled = touch.phase == TouchPhase::Canceled;
    pass.Pointer(touch.fingerId, {touch.position, touch.deltaPosition,
                                  touch.phase == TouchPhase::Began, touch.released(), canceled});
  }
  if (alive->object) touchesCopy_ = std::move(touches);
  if (!input.mousePresent()) return;
  const Vector2 mouse = input.mousePosition();
  pass.Pointer(kMousePointer, {mouse, mouse - pass.LastPosition(kMousePointer, mouse),
                               input.MouseWentDown(0), input.MouseWentUp(0), false});
}

void EventSystem::Pass::Pointer(int pointerId, const Sample& sample) {
  if (!Live()) return;
  PointerEventData& pointer = (*pointers_)[pointerId];
  pointer.pointerId = pointerId;
  pointer.position = sample.position;
  pointer.delta = sample.delta;
  // Handlers may destroy what was hit, so it is held by a handle.
  Ref<GameObject> hit = Raycast(sample.position);
  if (sample.pressed && !(Hover(pointer, hit.Get()) && Press(pointer, hit))) return;
  if (sample.released) {
    if (!Release(pointer, hit, sample.canceled)) return;
    // A lifted finger leaves whatever it was over; the mouse stays where it is.
    if (pointerId != kMousePointer && Hover(pointer, nullptr)) pointers_->erase(pointerId);
    return;
  }
  if (Hover(pointer, hit.Get())) Drag(pointer);
}

Ref<GameObject> EventSystem::Pass::Raycast(Vector2 at) {
  if (std::exchange(layoutStale_, false)) UiSystem::Current().Layout();
  return Ref<GameObject>(UiSystem::Current().Raycast(at));
}

bool EventSystem::Pass::Press(PointerEventData& pointer, const Ref<GameObject>& hit) {
  pointer.eligibleForClick = true;
  pointer.dragging = false;
  pointer.delta = {0, 0};
  pointer.pressPosition = pointer.position;
  Ref<GameObject> down(HandlerUp<IPointerDownHandler>(hit.Get()));
  // An object that only clicks still owns the press, so its click can be matched on release.
  pointer.pointerPress = down ? down : Ref<GameObject>(HandlerUp<IPointerClickHandler>(hit.Get()));
  pointer.rawPointerPress = hit;
  pointer.pointerDrag = HandlerUp<IDragHandler>(hit.Get());
  return Send<IPointerDownHandler>(down.Get(),
                                   [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
}

bool EventSystem::Pass::Release(PointerEventData& pointer, const Ref<GameObject>& hit,
                                bool canceled) {
  Ref<GameObject> pressed = std::exchange(pointer.pointerPress, {});
  bool clicked = !canceled && pointer.eligibleForClick && pressed &&
                 pressed.Get() == HandlerUp<IPointerClickHandler>(hit.Get());
  pointer.eligibleForClick = false;
  pointer.rawPointerPress.Reset();
  if (!Send<IPointerUpHandler>(pressed.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); }))
    return false;
  if (clicked && !Send<IPointerClickHandler>(
                     pressed.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); }))
    return false;
  Ref<GameObject> dragged = std::exchange(pointer.pointerDrag, {});
  if (!std::exchange(pointer.dragging, false)) return true;
  return Send<IEndDragHandler>(dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
}

bool EventSystem::Pass::Drag(PointerEventData& pointer) {
  GameObject* target = pointer.pointerDrag.Get();
  if (!target || pointer.delta == Vector2{0, 0}) return true;
  if (!pointer.dragging) {
    if (glm::length(pointer.position - pointer.pressPosition) < dragThreshold_) return true;
    pointer.dragging = true;
    if (!Send<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); }))
      return false;
    // A drag taken by another object ends the press: its object is released now, unclicked.
    if (GameObject* pressed = pointer.pointerPress.Get(); pressed && pressed != target) {
      pointer.pointerPress.Reset();
      pointer.eligibleForClick = false;
      pointer.rawPointerPress.Reset();
      if (!Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); }))
        return false;
    }
  }
  return Send<IDragHandler>(pointer.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(pointer); });
}

bool EventSystem::Pass::Hover(PointerEventData& pointer, GameObject* hit) {
  GameObject* previous = pointer.pointerEnter.Get();
  if (previous == hit) return true;
  // Objects both under the old and the new hit stay entered. The chains are taken before any
  // handler runs, since handlers may change the hierarchy.
  GameObject* shared = hit;
  while (shared && !IsAncestorOrSelf(shared, previous))
    shared = ParentOf(shared);
  auto left = ChainBelow(previous, shared);
  auto entered = ChainBelow(hit, shared);
  pointer.pointerEnter = hit;
  for (auto& o : left)
    if (!Send<IPointerExitHandler>(o.Get(),
                                   [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); }))
      return false;
  for (auto& o : entered)
    if (!Send<IPointerEnterHandler>(o.Get(),
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); }))
      return false;
  return true;
}

void EventSystem::Pass::Cancel(Pointers& pointers) {
  for (auto& [id, pointer] : pointers) {
    pointer.eligibleForClick = false;
    pointer.rawPointerPress.Reset();
    Execute<IPointerUpHandler>(std::exchange(pointer.pointerPress, {}).Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    Ref<GameObject> dragged = std::exchange(pointer.pointerDrag, {});
    if (std::exchange(pointer.dragging, false))
      Execute<IEndDragHandler>(dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
  }
}

} // namespace engine

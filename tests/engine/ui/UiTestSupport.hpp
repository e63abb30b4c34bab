#pragma once
#include "engine/core/Display.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <string>
#include <vector>

// A running engine with an event system and one screen-sized canvas at the reference resolution,
// so layout units are screen pixels.
class UiWorld : public TestWorld {
public:
  UiWorld() {
    engine::RegisterUiTypes();
    eventSystem = &Spawn<engine::EventSystem>("EventSystem");
    canvas = &Spawn<engine::Canvas>("Canvas");
  }

  // An object laid out at a rectangle (pixels from its parent's lower-left corner), with a
  // raycast-target image unless `image` is false.
  engine::GameObject& Box(const std::string& name, engine::Rect at,
                          engine::GameObject* parent = nullptr, bool image = true) {
    auto& object = Create(name);
    object.transform().SetParent(&(parent ? *parent : canvas->gameObject()).transform(), false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {at.x, at.y};
    rect.sizeDelta = {at.width, at.height};
    if (image) object.AddComponent<engine::Image>();
    return object;
  }

  engine::EventSystem* eventSystem = nullptr;
  engine::Canvas* canvas = nullptr;
};

// Probes record the pointer events they get as "<object> <event>" in one shared trace; each
// kind handles only its own events, so a test can place handlers apart in the hierarchy.
inline std::vector<std::string>& PointerTrace() {
  static std::vector<std::string> trace;
  return trace;
}
inline std::vector<std::string> TakeTrace() { return std::exchange(PointerTrace(), {}); }

class ProbeBase : public engine::Behaviour {
protected:
  void Note(const std::string& event) {
    PointerTrace().push_back(gameObject().name() + " " + event);
  }
};

class TapProbe : public ProbeBase,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
  void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
};

class HoverProbe : public ProbeBase,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
public:
  void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
};

class DragProbe : public ProbeBase,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
  void OnBeginDrag(engine::PointerEventData&) override { Note("begin-drag"); }
  void OnDrag(engine::PointerEventData& e) override {
    Note("drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
         std::to_string(static_cast<int>(e.delta.y)));
  }
  void OnEndDrag(engine::PointerEventData&) override { Note("end-drag"); }
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/Touch.hpp"
#include "engine/ui/PointerEventData.hpp"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// Turns touches (and a real mouse, as pointer -1) into pointer events on the UI, at the UI step
// of every frame. Each pointer hits the topmost raycast target under it; down, up, click, drag,
// enter and exit go to the first object up the hierarchy that handles them. The release always
// goes to the object that took the press, as long as it exists, even when its canvas was hidden
// or the pointer left it meanwhile; a click needs the release over the pressed object.
//
// Only the current event system works: the earliest enabled one that is still enabled. Another
// one waits until the first is disabled, or until it is made current. Switching an event system
// off (or destroying it, or making another one current) releases what its pointers hold pressed,
// unclicked, and ends their drags, so no control stays held by a finger it can no longer see
// lifted.
class EventSystem : public Behaviour {
public:
  static void Describe(TypeInfo<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  }

  static EventSystem* current();
  static void SetCurrent(EventSystem& system);

  // One frame of pointer events, hit-tested against the canvases as they are now.
  void Process();
  // A pointer seen and not yet released, nullptr otherwise.
  const PointerEventData* FindPointer(int pointerId) const;
  // Some pointer pressed this object and has not been released.
  bool IsPressing(const GameObject& object) const;

  // Pixels a pressed pointer must move before a drag begins.
  int pixelDragThreshold = 10;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  using Pointers = std::map<int, PointerEventData>;
  class Pass;

  // Releases what the pointers hold and forgets them.
  void LetGo();

  // Shared with a pass under way, which may outlive this system when a handler destroys it.
  std::shared_ptr<Pointers> pointers_ = std::make_shared<Pointers>();
  std::vector<Touch> touchesCopy_; // Process's copy of the touches, kept for its capacity
};

} // namespace engine

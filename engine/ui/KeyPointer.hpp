#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/KeyCode.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// Holds a pointer of its own down on the centre of its UI object while any of its keys is held,
// and lifts it when they are all released, so that keys work touch controls made for fingers
// (pedals, steering, a fire button) beside the mouse and the real touches. Each one uses a
// finger id no touch screen gives out. When two shown controls listen to the same key, the one
// shown last takes it, as a key closes the dialog on top: Escape pauses from the pause button
// and resumes from the pause panel's button.
class KeyPointer : public Behaviour {
public:
  static void Describe(TypeInfo<KeyPointer>& t) { t.Field("keys", &KeyPointer::keys); }

  std::vector<KeyCode> keys;

  bool pressing() const { return pressing_; }
  int fingerId() const { return fingerId_; }

protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

private:
  void Send(bool down);
  // Whether no control shown after this one listens to `key`.
  bool Owns(KeyCode key) const;

  int fingerId_ = NextFingerId();
  bool pressing_ = false;
  uint64_t shownAt_ = 0; // the order in which the enabled key pointers came up
  static int NextFingerId();
};

} // namespace engine

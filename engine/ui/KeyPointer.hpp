#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/KeyCode.hpp"

#include <vector>

namespace engine {

// Holds a pointer of its own down on the centre of its UI object while any of its keys is held,
// and lifts it when they are all released, so that keys work touch controls made for fingers
// (pedals, steering, a fire button) beside the mouse and the real touches. Each one uses a
// finger id no touch screen gives out.
class KeyPointer : public Behaviour {
public:
  static void Describe(TypeInfo<KeyPointer>& t) { t.Field("keys", &KeyPointer::keys); }

  std::vector<KeyCode> keys;

  bool pressing() const { return pressing_; }
  int fingerId() const { return fingerId_; }

protected:
  void Update() override;
  void OnDisable() override;

private:
  void Send(bool down);

  int fingerId_ = NextFingerId();
  bool pressing_ = false;
  static int NextFingerId();
};

} // namespace engine

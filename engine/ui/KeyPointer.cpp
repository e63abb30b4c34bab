#include "engine/ui/KeyPointer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

namespace {

// The engine's enabled key pointers, for the rule that the one shown last takes a shared key.
class ShownKeyPointers : public EngineSystem {
public:
  std::vector<const KeyPointer*> shown;
  uint64_t count = 0;
};

} // namespace

int KeyPointer::NextFingerId() {
  // Far above the fingers of any touch screen and the mouse's 0.
  static int next = 1000;
  return next++;
}

void KeyPointer::OnEnable() {
  auto& registry = Engine::Current().Module<ShownKeyPointers>();
  shownAt_ = ++registry.count;
  registry.shown.push_back(this);
}

void KeyPointer::Update() {
  auto& input = InputSystem::Current();
  bool held =
      std::ranges::any_of(keys, [&](KeyCode key) { return input.KeyHeld(key) && Owns(key); });
  if (held != pressing_) Send(held);
}

void KeyPointer::OnDisable() {
  // The registry is gone when the engine tears down what is left after its modules.
  if (auto* registry = Engine::Current().FindModule<ShownKeyPointers>())
    std::erase(registry->shown, this);
  if (pressing_) Send(false);
}

bool KeyPointer::Owns(KeyCode key) const {
  const auto& shown = Engine::Current().Module<ShownKeyPointers>().shown;
  return std::ranges::none_of(shown, [&](const KeyPointer* other) {
    return other->shownAt_ > shownAt_ && std::ranges::find(other->keys, key) != other->keys.end();
  });
}

void KeyPointer::Send(bool down) {
  pressing_ = down;
  InputEvent event;
  event.kind = down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
  event.id = fingerId_;
  event.position = RectTransform::SpaceOf(transform()).rect.center();
  InputSystem::Current().Feed(event);
}

} // namespace engine

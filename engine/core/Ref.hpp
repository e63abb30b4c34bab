#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Thrown when game code dereferences a Ref whose target is gone (or was never set). The engine
// catches it per callback, logs it and goes on, as a null reference would behave in the player.
class NullReferenceError : public std::runtime_error {
public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// The liveness cell that every Ref to one object shares; the engine clears it when the object
// is destroyed, so all handles read as empty at once.
struct ObjectHandle {
  Object* object = nullptr;
};

// A weak handle to an engine object. It never owns its target; once the target is destroyed the
// handle reads as empty and dereferencing it throws NullReferenceError.
template <class T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : handle_(other.handle_), target_(other.target_) {}

  T* Get() const { return handle_ && handle_->object ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  // Set to a target that has been destroyed since (never set, or reset, is not expired).
  bool Expired() const { return handle_ && !handle_->object; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  void Reset() { *this = Ref(); }

  template <class U> Ref<U> As() const {
    if constexpr (std::is_polymorphic_v<T>)
      return Ref<U>(dynamic_cast<U*>(Get()));
    else
      return Ref<U>();
  }

  template <class U> bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

private:
  template <class U> friend class Ref;
  T& Checked() const {
    T* target = Get();
    if (!target) throw NullReferenceError("The referenced object does not exist (any more)");
    return *target;
  }

  std::shared_ptr<ObjectHandle> handle_;
  T* target_ = nullptr;
};

} // namespace engine

#include "engine/core/Object.hpp"

namespace engine {

template <class T> Ref<T>::Ref(T* target) {
  if (!target) return;
  handle_ = static_cast<const Object*>(target)->HandleCell();
  target_ = target;
}

} // namespace engine

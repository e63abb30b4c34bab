#pragma once
#include "engine/core/TypeRegistry.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A persistent listener from scene data: a method of a target object, by name, with an
// optional constant argument.
struct PersistentListener {
  Ref<Object> target;
  std::string method;
  Argument argument;
};

// An event field (a button's onClick, a timeline signal): persistent listeners from scene data
// first, then listeners added at run time. Each listener is contained: one that throws is
// logged and the others still run.
class Event {
public:
  void AddListener(std::function<void()> listener) { runtime_.push_back(std::move(listener)); }
  // Removes the listeners added at run time; persistent ones stay, as they belong to the data.
  void RemoveAllListeners() { runtime_.clear(); }
  void AddPersistentListener(PersistentListener listener) {
    persistent_.push_back(std::move(listener));
  }
  const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
  size_t runtimeListenerCount() const { return runtime_.size(); }
  void Invoke() const;

private:
  friend struct Codec<Event>;
  std::vector<PersistentListener> persistent_;
  std::vector<std::function<void()>> runtime_;
};

// Calls `method` of `target` through the registry; logs and returns false when the target is
// gone or has no such bindable method.
bool InvokeBoundMethod(Object* target, const std::string& method, const Argument& argument);

// In data: {"listeners": [{"target": <reference>, "method": "Name", "argument": 3}]}.
template <> struct Codec<Event> {
  static void Read(const Json& json, Event& value, ReadContext& ctx);
  static void Write(const Event& value, Json& json, const WriteContext& ctx);
  static void Copy(Event& dst, const Event& src, CopyContext& ctx);
};

} // namespace engine

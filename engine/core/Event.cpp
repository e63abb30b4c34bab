/*
 * Carries an event's persistent listeners between JSON and memory, and calls all its listeners.
 * Reading fills in method names and constant arguments at once but leaves object references to the
 * read context, which assigns them later. Invoking then looks up each persistent method by name in
 * the type registry. Listeners added at run time are called too, but reading, writing and copying
 * leave them alone.
 */
#include "engine/core/Event.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

// Objects, arrays and null match no branch and leave the argument at its default. The integer test
// must precede is_number, which also accepts integers.
Argument ReadArgument(const Json& json) {
  Argument arg;
  if (json.is_boolean()) {
    arg.kind = Argument::Kind::Bool;
    arg.boolValue = json.get<bool>();
  } else if (json.is_number_integer()) {
    arg.kind = Argument::Kind::Int;
    arg.intValue = json.get<int>();
    // Data that says 3 also sets floatValue to 3.0, so a method that takes a float can be given a
    // whole number.
    arg.floatValue = static_cast<float>(arg.intValue);
  } else if (json.is_number()) {
    arg.kind = Argument::Kind::Float;
    arg.floatValue = json.get<float>();
  } else if (json.is_string()) {
    arg.kind = Argument::Kind::String;
    arg.stringValue = json.get<std::string>();
  }
  return arg;
}

Json WriteArgument(const Argument& arg, const WriteContext& ctx) {
  switch (arg.kind) {
  case Argument::Kind::Bool:
    return arg.boolValue;
  case Argument::Kind::Int:
    return arg.intValue;
  case Argument::Kind::Float:
    return ShortestDouble(arg.floatValue);
  case Argument::Kind::String:
    return arg.stringValue;
  case Argument::Kind::Object:
    return ctx.Reference(arg.objectValue.Get());
  case Argument::Kind::None:
    break;
  }
  return nullptr;
}

} // namespace

bool InvokeBoundMethod(Object* target, const std::string& method, const Argument& argument) {
  if (!target) {
    Log::Error(fmt::format("Bound method '{}' has no target (destroyed or missing)", method));
    return false;
  }
  const TypeDescriptor* type = TypeRegistry::Global().FindFor(*target);
  const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
  if (!info) {
    Log::Error(fmt::format("'{}' has no bindable method '{}'", target->name(), method), target);
    return false;
  }
  // An exception from the method passes through here; Event::Invoke contains it with Guard.
  info->call(type->fromObject(target), argument);
  return true;
}

void Event::Invoke() const {
  // Iterates over copies, so a listener may add or remove listeners during the call; the change
  // counts from the next Invoke.
  auto persistent = persistent_;
  auto runtime = runtime_;
  for (auto& listener : persistent)
    Engine::Guard(listener.target.Get(), "event listener", [&] {
      InvokeBoundMethod(listener.target.Get(), listener.method, listener.argument);
    });
  for (auto& listener : runtime)
    Engine::Guard(nullptr, "event listener", listener);
}

void Codec<Event>::Read(const Json& json, Event& value, ReadContext& ctx) {
  value.persistent_.clear();
  if (json.is_null()) return;
  const Json* list = json.is_array() ? &json : nullptr;
  if (json.is_object() && json.contains("listeners")) list = &json["listeners"];
  if (!list || !list->is_array()) return ctx.Error("expected an event with a listener list");
  // Sized once, before the loop: the deferred callbacks below hold references to these elements,
  // so the vector must not reallocate until they have run.
  value.persistent_.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    auto& listener = value.persistent_[i];
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string()) {
      ctx.Error("listener " + std::to_string(i) + " needs a method name");
      continue;
    }
    listener.method = entry["method"].get<std::string>();
    if (auto it = entry.find("argument"); it != entry.end()) {
      listener.argument = ReadArgument(*it);
      if (it->is_object()) {
        // ReadArgument does not handle references, so the kind is set here and the pointer follows
        // when the reference resolves.
        listener.argument.kind = Argument::Kind::Object;
        ctx.DeferReference(*it,
                           [&listener](Object* target) { listener.argument.objectValue = target; });
      }
    }
    if (entry.contains("target") && !entry["target"].is_null())
      ctx.DeferReference(entry["target"],
                         [&listener](Object* target) { listener.target = target; });
  }
}

void Codec<Event>::Write(const Event& value, Json& json, const WriteContext& ctx) {
  Json list = Json::array();
  for (auto& listener : value.persistent_) {
    Json entry{{"target", ctx.Reference(listener.target.Get())}, {"method", listener.method}};
    // An argument of kind None is left out, and Read then keeps the default.
    if (listener.argument.kind != Argument::Kind::None)
      entry["argument"] = WriteArgument(listener.argument, ctx);
    list.push_back(std::move(entry));
  }
  json = Json{{"listeners", std::move(list)}};
}

void Codec<Event>::Copy(Event& dst, const Event& src, CopyContext& ctx) {
  dst.persistent_ = src.persistent_;
  for (auto& listener : dst.persistent_) {
    // A target inside the copied hierarchy becomes its copy; one outside it stays shared with the
    // source.
    listener.target = ctx.Remap(listener.target.Get());
    if (listener.argument.objectValue)
      listener.argument.objectValue = ctx.Remap(listener.argument.objectValue.Get());
  }
}

} // namespace engine

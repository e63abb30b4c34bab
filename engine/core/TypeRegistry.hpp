#pragma once
#include "engine/core/Fields.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The constant argument of a bound method call (persistent event listeners, timeline signals).
struct Argument {
  enum class Kind { None, Int, Float, String, Bool, Object };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool boolValue = false;
  Ref<Object> objectValue;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json&, ReadContext&)> read;
  std::function<void(const void* self, Json&, const WriteContext&)> write;
  std::function<void(void* dst, const void* src, CopyContext&)> copy;
};

struct MethodInfo {
  std::string name;
  Argument::Kind argument = Argument::Kind::None;
  std::function<void(void* self, const Argument&)> call;
};

// What the engine knows of a type: its stored fields (name → member) and bindable methods. The
// same descriptor drives scene loading, copying, JSON records and debug dumps.
struct TypeDescriptor {
  std::string name;
  std::type_index type = typeid(void);
  int16_t executionOrder = 0;
  std::function<std::unique_ptr<Component>()> create; // empty for plain records
  std::function<void*(Object*)> fromObject;           // empty for plain records
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

template <class T> class TypeInfo {
public:
  explicit TypeInfo(TypeDescriptor& descriptor) : d_(descriptor) {}

  template <class V, class C>
  requires std::is_base_of_v<C, T> TypeInfo& Field(std::string name, V C::*member) {
    d_.fields.push_back(FieldInfo{
        std::move(name),
        [member](void* self, const Json& json, ReadContext& ctx) {
          Codec<V>::Read(json, static_cast<T*>(self)->*member, ctx);
        },
        [member](const void* self, Json& json, const WriteContext& ctx) {
          Codec<V>::Write(static_cast<const T*>(self)->*member, json, ctx);
        },
        [member](void* dst, const void* src, CopyContext& ctx) {
          Codec<V>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
        }});
    return *this;
  }

  template <class R, class C>
  requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*fn)()) {
    d_.methods.push_back({std::move(name), Argument::Kind::None,
                          [fn](void* self, const Argument&) { (static_cast<T*>(self)->*fn)(); }});
    return *this;
  }

  template <class R, class C, class A>
  requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    d_.methods.push_back({std::move(name), KindOf<Arg>(), [fn](void* self, const Argument& arg) {
                            (static_cast<T*>(self)->*fn)(Unpack<Arg>(arg));
                          }});
    return *this;
  }

  // Per-type execution order: lower runs first (default 0).
  TypeInfo& Order(int16_t executionOrder) {
    d_.executionOrder = executionOrder;
    return *this;
  }

  // Takes over the fields and methods a base type declares in its own Describe.
  template <class B>
  requires std::is_base_of_v<B, T> && Described<B> TypeInfo& Base() {
    TypeInfo<B> base(d_);
    B::Describe(base);
    return *this;
  }

private:
  template <class A> static Argument::Kind KindOf() {
    if constexpr (std::is_same_v<A, bool>)
      return Argument::Kind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
      return Argument::Kind::Int;
    else if constexpr (std::is_floating_point_v<A>)
      return Argument::Kind::Float;
    else if constexpr (std::is_same_v<A, std::string>)
      return Argument::Kind::String;
    else
      return Argument::Kind::Object;
  }
  template <class A> static A Unpack(const Argument& arg) {
    if constexpr (std::is_same_v<A, bool>)
      return arg.boolValue;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
      return static_cast<A>(arg.intValue);
    else if constexpr (std::is_floating_point_v<A>)
      return static_cast<A>(arg.floatValue);
    else if constexpr (std::is_same_v<A, std::string>)
      return arg.stringValue;
    else if constexpr (std::is_pointer_v<A>)
      return dynamic_cast<A>(arg.objectValue.Get());
    else
      return A(dynamic_cast<typename A::element_type*>(arg.objectValue.Get()));
  }

  TypeDescriptor& d_;
};

// Every component and record type the engine can load by name. Registration is explicit (each
// library has a Register...Types function) so no type is lost to the linker.
class TypeRegistry {
public:
  static TypeRegistry& Global();

  template <class T> const TypeDescriptor& Register(const std::string& name);
  // For types that cannot carry a Describe of their own (engine classes kept free of it).
  template <class T>
  const TypeDescriptor& Register(const std::string& name,
                                 const std::function<void(TypeInfo<T>&)>& describe);
  // The descriptor of a described type, registered on first use under its C++ name.
  template <class T> const TypeDescriptor& Of();

  const TypeDescriptor* Find(std::string_view name) const;
  const TypeDescriptor* Find(std::type_index type) const;
  // The descriptor of an object's dynamic type, or of the nearest registered base that the
  // object was created as (nullptr when none).
  const TypeDescriptor* FindFor(const Object& object) const;

private:
  template <class T> TypeDescriptor Build(const std::string& name);
  const TypeDescriptor& Add(TypeDescriptor descriptor);
  // A type first met as a plain record (under its C++ name) takes the name it registers with.
  const TypeDescriptor& Rename(const TypeDescriptor& existing, const std::string& name);

  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<TypeDescriptor>> types_;
  // Every read of a record and every component's type name looks a type up; walking the list
  // compared type names one by one.
  std::unordered_map<std::type_index, const TypeDescriptor*> byType_;
};

template <class T> TypeDescriptor TypeRegistry::Build(const std::string& name) {
  TypeDescriptor d;
  d.name = name;
  d.type = typeid(T);
  if constexpr (std::is_base_of_v<Object, T>) {
    d.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>)
      d.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  if constexpr (Described<T>) {
    TypeInfo<T> info(d);
    T::Describe(info);
  }
  return d;
}

template <class T> const TypeDescriptor& TypeRegistry::Register(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (auto* existing = Find(std::type_index(typeid(T)))) return Rename(*existing, name);
  return Add(Build<T>(name));
}

template <class T>
const TypeDescriptor& TypeRegistry::Register(const std::string& name,
                                             const std::function<void(TypeInfo<T>&)>& describe) {
  std::lock_guard lock(mutex_);
  if (auto* existing = Find(std::type_index(typeid(T)))) return Rename(*existing, name);
  TypeDescriptor d = Build<T>(name);
  TypeInfo<T> info(d);
  describe(info);
  return Add(std::move(d));
}

template <class T> const TypeDescriptor& TypeRegistry::Of() {
  std::lock_guard lock(mutex_);
  if (auto* existing = Find(std::type_index(typeid(T)))) return *existing;
  return Add(Build<T>(typeid(T).name()));
}

template <class T> const TypeDescriptor& RegisterType(const std::string& name) {
  return TypeRegistry::Global().Register<T>(name);
}

// The engine's own types that scene data names ("GameObject" with SetActive, "Transform").
void RegisterCoreTypes();

// Described records read member by member onto the value they already hold: a member absent
// from the text keeps its value and is reported as missing.
template <class V> void DescribedCodec::Read(const Json& json, V& value, ReadContext& ctx) {
  if (!json.is_object()) return ctx.Error("expected an object");
  for (auto& field : TypeRegistry::Global().Of<V>().fields) {
    auto it = json.find(field.name);
    ctx.path.push_back(field.name);
    if (it == json.end())
      ctx.Missing(ctx.Path());
    else
      field.read(&value, *it, ctx);
    ctx.path.pop_back();
  }
}

template <class V> void DescribedCodec::Write(const V& value, Json& json, const WriteContext& ctx) {
  json = Json::object();
  for (auto& field : TypeRegistry::Global().Of<V>().fields) {
    Json out;
    field.write(&value, out, ctx);
    json[field.name] = std::move(out);
  }
}

template <class V> void DescribedCodec::Copy(V& dst, const V& src, CopyContext& ctx) {
  for (auto& field : TypeRegistry::Global().Of<V>().fields)
    field.copy(&dst, &src, ctx);
}

} // namespace engine

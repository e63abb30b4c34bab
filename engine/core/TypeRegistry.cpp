/*
 * Stores type descriptors and looks them up, and supplies the error paths and float conversion
 * used around reading and writing data. Register and Of build a descriptor while holding mutex_
 * and pass it to Add, which owns it in types_ and indexes it in byType_. Descriptors are never
 * removed, so the references handed out last as long as the registry.
 */
#include "engine/core/TypeRegistry.hpp"

#include "engine/core/GameObject.hpp"

#include <charconv>
#include <cstdlib>

namespace engine {

void ReadContext::DeferReference(const Json&, std::function<void(Object*)>) {
  Error("object references are not allowed here");
}

void ReadContext::Error(const std::string& message) {
  std::string where = Path();
  errors.push_back(where.empty() ? message : where + ": " + message);
}

void ReadContext::Missing(const std::string& member) { missing.push_back(member); }

std::string ReadContext::Path() const {
  std::string out;
  for (auto& part : path) {
    // Index parts attach without a dot: "items", "[2]", "x" give "items[2].x".
    if (!out.empty() && !part.starts_with('[')) out += '.'; // a part may be empty
    out += part;
  }
  return out;
}

Json WriteContext::Reference(const Object* target) const {
  if (!target) return nullptr;
  return Json{{"instance", target->GetInstanceID()}};
}

// Goes through the shortest text that reads back as the same float, so 0.1f becomes 0.1 and not
// 0.10000000149.
double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

const FieldInfo* TypeDescriptor::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeDescriptor::FindMethod(std::string_view method) const {
  for (auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

// The caller must hold mutex_. Each descriptor has its own allocation, so its address survives
// growth of types_.
const TypeDescriptor& TypeRegistry::Add(TypeDescriptor descriptor) {
  types_.push_back(std::make_unique<TypeDescriptor>(std::move(descriptor)));
  byType_.emplace(types_.back()->type, types_.back().get());
  return *types_.back();
}

const TypeDescriptor& TypeRegistry::Rename(const TypeDescriptor& existing,
                                           const std::string& name) {
  // Only a name still equal to the C++ one is replaced; a later registration under another name
  // changes nothing.
  for (auto& t : types_)
    if (t.get() == &existing && t->name == t->type.name()) t->name = name;
  return existing;
}

const TypeDescriptor* TypeRegistry::Find(std::string_view name) const {
  // Register and Of call the type lookup with mutex_ already held, hence the recursive mutex.
  std::lock_guard lock(mutex_);
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeDescriptor* TypeRegistry::Find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeDescriptor* TypeRegistry::FindFor(const Object& object) const {
  return Find(std::type_index(typeid(object)));
}

void RegisterCoreTypes() {
  auto& registry = TypeRegistry::Global();
  registry.Register<Transform>("Transform");
  // Must precede any Of<GameObject>: for a type already present the callback is skipped, leaving
  // SetActive unbound.
  registry.Register<GameObject>(
      "GameObject", [](TypeInfo<GameObject>& t) { t.Method("SetActive", &GameObject::SetActive); });
}

} // namespace engine

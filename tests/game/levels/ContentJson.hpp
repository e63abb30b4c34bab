#pragma once
#include "engine/core/Fields.hpp"

#include <string>

// Reading the authored content as data: the component of a type on an object of a scene or
// template file.
inline const engine::Json* Component(const engine::Json& object, const std::string& type) {
  auto components = object.find("components");
  if (components == object.end()) return nullptr;
  for (const engine::Json& c : *components)
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

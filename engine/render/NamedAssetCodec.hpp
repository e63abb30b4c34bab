#pragma once
#include "engine/core/Fields.hpp"

#include <fmt/format.h>
#include <memory>
#include <string>

namespace engine {

// Shared render assets in data: the asset's name, or null for none. `Lookup` finds the asset of
// the running engine by name.
template <class A, std::shared_ptr<A> (*Lookup)(const std::string&)> struct NamedAssetCodec {
  static void Read(const Json& json, std::shared_ptr<A>& value, ReadContext& ctx) {
    value.reset();
    if (json.is_null()) return;
    if (!json.is_string()) return ctx.Error("expected the name of an asset");
    value = Lookup(json.get<std::string>());
    if (!value) ctx.Error(fmt::format("no asset named '{}'", json.get<std::string>()));
  }
  static void Write(const std::shared_ptr<A>& value, Json& json, const WriteContext&) {
    json = value ? Json(value->name()) : Json(nullptr);
  }
  static void Copy(std::shared_ptr<A>& dst, const std::shared_ptr<A>& src, CopyContext&) {
    dst = src;
  }
};

} // namespace engine

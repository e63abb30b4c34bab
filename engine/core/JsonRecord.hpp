#pragma once
#include "engine/core/JsonText.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonReadResult {
  std::string error;                // the text is not JSON or a member has the wrong type
  std::vector<std::string> missing; // members the text lacks (their defaults were kept)
  bool ok() const { return error.empty(); }
  bool complete() const { return ok() && missing.empty(); }
};

// Plain records as JSON text, through their descriptors: compact, fields in declared order.
class JsonRecord {
public:
  template <class T> static std::string Write(const T& record) {
    Json json;
    Codec<T>::Write(record, json, WriteContext{});
    return json.dump();
  }

  // Reads onto `record` (usually a fresh default): a member present in the text replaces the
  // value, an array replaces it whole. Malformed or too deeply nested text leaves the record as
  // it was.
  template <class T> static JsonReadResult Read(std::string_view text, T& record) {
    JsonReadResult result;
    auto json = ParseJson(text, &result.error);
    if (!json) return result;
    T scratch = record;
    ReadContext ctx;
    Codec<T>::Read(*json, scratch, ctx);
    result.missing = std::move(ctx.missing);
    if (!ctx.errors.empty()) {
      result.error = ctx.errors.front();
      return result;
    }
    record = std::move(scratch);
    return result;
  }
};

} // namespace engine

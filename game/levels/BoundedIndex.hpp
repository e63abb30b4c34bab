#pragma once
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <string_view>

// Entry `index` of a table indexed by stored data. Out of range, the error is logged and entry 0
// is used; an empty table gives nullptr (also logged).
template <class List> auto* BoundedEntry(List& list, int index, std::string_view what) {
  if (list.empty()) {
    engine::Log::Error(fmt::format("{} is empty; nothing to use for index {}", what, index));
    return static_cast<decltype(&list[0])>(nullptr);
  }
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Error(
        fmt::format("{} has no entry {} (it has {}); using entry 0", what, index, list.size()));
    index = 0;
  }
  return &list[static_cast<size_t>(index)];
}

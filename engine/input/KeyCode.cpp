/*
 * Converts key codes to and from their names, and reads and writes them as JSON. Both directions
 * use one table indexed by the enum's value, and the codec reports bad data through the context
 * and leaves the target value unchanged.
 */
#include "engine/input/KeyCode.hpp"

#include <array>

namespace engine {

namespace {
// Must follow the order of KeyCode exactly. A missing name would still compile, shifting or
// emptying the entries after it.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "Backspace",  "Tab",         "Return",
    "Escape",     "Space",      "Alpha0",      "Alpha1",
    "Alpha2",     "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",     "Alpha8",      "Alpha9",
    "A",          "B",          "C",           "D",
    "E",          "F",          "G",           "H",
    "I",          "J",          "K",           "L",
    "M",          "N",          "O",           "P",
    "Q",          "R",          "S",           "T",
    "U",          "V",          "W",           "X",
    "Y",          "Z",          "UpArrow",     "DownArrow",
    "RightArrow", "LeftArrow",  "Insert",      "Delete",
    "Home",       "End",        "PageUp",      "PageDown",
    "F1",         "F2",         "F3",          "F4",
    "F5",         "F6",         "F7",          "F8",
    "F9",         "F10",        "F11",         "F12",
    "LeftShift",  "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt"};
} // namespace

std::string_view KeyName(KeyCode key) {
  auto index = static_cast<size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view("None");
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // The match is exact and case-sensitive, so "leftShift" finds nothing.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

void Codec<KeyCode>::Read(const Json& json, KeyCode& value, ReadContext& ctx) {
  if (json.is_number_integer()) {
    auto raw = json.get<long long>();
    // Checked while still a long long, before the cast to the enum: 16 gives A, while 70 is one
    // past RightAlt and is rejected.
    if (raw < 0 || raw >= kKeyCodeCount) return ctx.Error("unknown key code");
    value = static_cast<KeyCode>(raw);
    return;
  }
  if (!json.is_string()) return ctx.Error("expected a key name");
  auto key = KeyFromName(json.get<std::string>());
  if (!key) return ctx.Error("unknown key name '" + json.get<std::string>() + "'");
  value = *key;
}

void Codec<KeyCode>::Write(const KeyCode& value, Json& json, const WriteContext&) {
  // Keys read as numbers are written back as names.
  json = std::string(KeyName(value));
}

} // namespace engine

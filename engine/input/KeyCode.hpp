#pragma once
#include "engine/core/Fields.hpp"

#include <optional>
#include <string_view>

namespace engine {

// The keys the game and the developer aids read. Scene data names them ("R", "LeftShift").
enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::RightAlt) + 1;

std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

// In data a key is its name; a number is taken as the enum's value.
template <> struct Codec<KeyCode> {
  static void Read(const Json& json, KeyCode& value, ReadContext& ctx);
  static void Write(const KeyCode& value, Json& json, const WriteContext&);
  static void Copy(KeyCode& dst, const KeyCode& src, CopyContext&) { dst = src; }
};

} // namespace engine

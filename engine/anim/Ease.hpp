#pragma once
#include "engine/core/Fields.hpp"

#include <optional>
#include <string_view>

namespace engine {

// Easing curves for tweens: progress 0..1 in, eased progress out (the back curves overshoot).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

float Eased(Ease ease, float t);
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// In data an ease is its name ("OutBack"); a number is taken as the enum's value.
template <> struct Codec<Ease> {
  static void Read(const Json& json, Ease& value, ReadContext& ctx);
  static void Write(const Ease& value, Json& json, const WriteContext&);
  static void Copy(Ease& dst, const Ease& src, CopyContext&) { dst = src; }
};

} // namespace engine

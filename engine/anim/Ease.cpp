/*
 * Computes eased progress from closed formulas and translates eases to and from their names in
 * data. The enum's values double as indices into the name table, which both lookups and the
 * reading of numbers depend on.
 */
#include "engine/anim/Ease.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace engine {
namespace {

constexpr float kBack = 1.70158f; // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// Must stay in the order of the Ease enum: a name's position is its value.
constexpr std::array<std::string_view, 13> kNames = {
    "Linear", "InQuad",  "OutQuad",   "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
    "InSine", "OutSine", "InOutSine", "InBack",    "OutBack", "InOutBack"};

float InOutBack(float t) {
  float u = 2 * t;
  if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
  u -= 2;
  return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
}

} // namespace

float Eased(Ease ease, float t) {
  // Runs from -1 to 0, so the Out curves are In curves mirrored about the end: OutQuad at 0.5
  // gives 1 - 0.25 = 0.75.
  float u = t - 1;
  switch (ease) {
  case Ease::Linear:
    return t;
  case Ease::InQuad:
    return t * t;
  case Ease::OutQuad:
    return 1 - u * u;
  case Ease::InOutQuad:
    return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
  case Ease::InCubic:
    return t * t * t;
  case Ease::OutCubic:
    return 1 + u * u * u;
  case Ease::InOutCubic:
    return t < 0.5f ? 4 * t * t * t : 1 + 4 * u * u * u;
  case Ease::InSine:
    return 1 - std::cos(t * kPi / 2);
  case Ease::OutSine:
    return std::sin(t * kPi / 2);
  case Ease::InOutSine:
    return 0.5f * (1 - std::cos(t * kPi));
  case Ease::InBack:
    return t * t * ((kBack + 1) * t - kBack);
  case Ease::OutBack:
    return 1 + u * u * ((kBack + 1) * u + kBack);
  case Ease::InOutBack:
    return InOutBack(t);
  }
  return t;
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

void Codec<Ease>::Read(const Json& json, Ease& value, ReadContext& ctx) {
  if (json.is_number_integer()) {
    auto index = json.get<long long>();
    // Checked before the cast, because EaseName indexes the table with the value unchecked. On an
    // error `value` keeps what it had.
    if (index < 0 || index >= static_cast<long long>(kNames.size()))
      return ctx.Error(fmt::format("no ease number {}", index));
    value = static_cast<Ease>(index);
  } else if (auto ease = json.is_string() ? EaseFromName(json.get<std::string>()) : std::nullopt) {
    value = *ease;
  } else {
    ctx.Error("expected the name of an ease");
  }
}

void Codec<Ease>::Write(const Ease& value, Json& json, const WriteContext&) {
  json = std::string(EaseName(value));
}

} // namespace engine

#pragma once
#include "engine/core/Fields.hpp"

#include <vector>

namespace engine {

// A key of a curve: a value at a time, with the slopes (value per second) on either side. An
// infinite slope makes the segment a step.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A value over time through keys, cubic (Hermite) between them with the keys' tangents, held at
// the first and last key's value outside their range.
class AnimationCurve {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 without keys; the first key's value at a time that is not a number.
  float Evaluate(float time) const;
  // Inserts a key in time order; -1 (and no change) when a key at that time exists.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

private:
  std::vector<Keyframe> keys_; // sorted by time
};

// A key in data: {"time", "value", "inTangent", "outTangent"} (tangents may be left out), or
// [time, value] / [time, value, inTangent, outTangent].
template <> struct Codec<Keyframe> {
  static void Read(const Json& json, Keyframe& value, ReadContext& ctx);
  static void Write(const Keyframe& value, Json& json, const WriteContext& ctx);
  static void Copy(Keyframe& dst, const Keyframe& src, CopyContext&) { dst = src; }
};

// A curve in data: {"keys": [...]} or the array of keys itself.
template <> struct Codec<AnimationCurve> {
  static void Read(const Json& json, AnimationCurve& value, ReadContext& ctx);
  static void Write(const AnimationCurve& value, Json& json, const WriteContext& ctx);
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext&) { dst = src; }
};

} // namespace engine

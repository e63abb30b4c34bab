/*
 * Evaluates cubic curves over time-sorted keys and converts them to and from JSON. The constructor
 * sorts the keys and AddKey inserts at the right place, so Evaluate can find the two neighbours of
 * a time by binary search and pass them to Hermite. Curves read from data go through the same
 * constructor, so their keys may be listed in any order.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Needs a.time < b.time, which Evaluate ensures by passing neighbours around `time`. With flat
// tangents, keys (0, 0) and (2, 10) at time 1 give s = 0.5, a weight of 0.5 for each value, and so
// 5.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  float span = b.time - a.time;
  // Tangents are slopes per second, while s runs from 0 to 1 over the segment, so they are scaled
  // by its length.
  float m0 = a.outTangent * span;
  float m1 = b.inTangent * span;
  // Holds the left value until the next key. Without this, an infinite tangent would turn the sum
  // below into infinity or NaN.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys at the same time keep their given order and form a jump: between the first and
  // last time of the curve, Evaluate starts from the last of them.
  std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Both facing tangents equal the slope of the chord, which makes the cubic a straight line: (1,
  // 2) to (3, 8) gives 3. Equal times would divide by zero and get 0 instead.
  float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  // Flat tangents reduce the cubic to 3s² - 2s³ of the way, so a quarter of the time covers about
  // 0.156 of the change.
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // A time that is not a number (a zero duration divided by a paused frame) has no key after it.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  // Together with the check of the first key, this guarantees that the search below finds a later
  // key and that one stands before it.
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, EarlierKey);
  return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Finds the first key that is not earlier, so a key at the same time can only be this one.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

void Codec<Keyframe>::Read(const Json& json, Keyframe& value, ReadContext& ctx) {
  // The order is that of the array form and of kNames, since all three share an index.
  float* members[] = {&value.time, &value.value, &value.inTangent, &value.outTangent};
  static constexpr const char* kNames[] = {"time", "value", "inTangent", "outTangent"};
  if (json.is_array()) {
    // With two elements the tangents keep what `value` already held, as do members left out of the
    // object form.
    if (json.size() != 2 && json.size() != 4)
      return ctx.Error("a key is [time, value] or [time, value, inTangent, outTangent]");
    for (size_t i = 0; i < json.size(); ++i)
      Codec<float>::Read(json[i], *members[i], ctx);
    return;
  }
  if (!json.is_object()) return ctx.Error("expected a key");
  for (size_t i = 0; i < 4; ++i)
    if (auto it = json.find(kNames[i]); it != json.end()) Codec<float>::Read(*it, *members[i], ctx);
}

void Codec<Keyframe>::Write(const Keyframe& value, Json& json, const WriteContext& ctx) {
  json = Json::array();
  for (float member : {value.time, value.value, value.inTangent, value.outTangent}) {
    Json element;
    Codec<float>::Write(member, element, ctx);
    json.push_back(element);
  }
}

void Codec<AnimationCurve>::Read(const Json& json, AnimationCurve& value, ReadContext& ctx) {
  // The const operator[] must not be given an absent key, hence the test first. Anything else goes
  // whole to the vector codec.
  const Json& keys = json.is_object() && json.contains("keys") ? json["keys"] : json;
  std::vector<Keyframe> read;
  Codec<std::vector<Keyframe>>::Read(keys, read, ctx);
  value = AnimationCurve(std::move(read));
}

void Codec<AnimationCurve>::Write(const AnimationCurve& value, Json& json,
                                  const WriteContext& ctx) {
  Json keys;
  Codec<std::vector<Keyframe>>::Write(value.keys(), keys, ctx);
  json = Json{{"keys", std::move(keys)}};
}

} // namespace engine

/*
 * Turns a single normalized time into local poses on the animated transforms. Each update moves
 * that time by the frame's share of the run, lets Wrap settle what happens at either end, then
 * writes every animation that Writes lets through. The start and end fractions are derived again
 * before each sampling, because GetAnimation hands out mutable references and a delay or duration
 * may have changed since.
 */
#include "engine/anim/TweenPlayer.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Built on first use and shared by every player; an empty gate tests false in Awake and so refuses
// nobody.
TweenPlayer::CreationGate& Gate() {
  static TweenPlayer::CreationGate gate;
  return gate;
}

// Progress 0..1 through the animation's current loop, `local` seconds after its delay.
float LoopProgress(const TweenAnimation& a, float local) {
  // The end is tested before the modulo: with duration 2 and 3 loops, 5 s gives fmod 1 and
  // progress 0.5, but at 6 s fmod would give 0 and throw the finished animation back to `from`.
  // The duration test also keeps zero out of the division.
  if (a.duration <= 0 || local >= a.Span()) return 1;
  if (local <= 0) return 0;
  return std::fmod(local, a.duration) / a.duration;
}

} // namespace

void TweenAnimation::Describe(TypeInfo<TweenAnimation>& t) {
  t.Field("enabled", &TweenAnimation::enabled)
      .Field("property", &TweenAnimation::property)
      .Field("target", &TweenAnimation::target)
      .Field("from", &TweenAnimation::from)
      .Field("to", &TweenAnimation::to)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .Field("m_AudioClip", &TweenAnimation::m_AudioClip);
}

// duration_ is not a field, since RecalculateTimes derives it from the list.
void TweenPlayer::Describe(TypeInfo<TweenPlayer>& t) {
  t.Field("animations", &TweenPlayer::animations_)
      .Field("direction", &TweenPlayer::direction_)
      .Field("wrapMode", &TweenPlayer::wrapMode)
      .Field("sampleOnAwake", &TweenPlayer::sampleOnAwake)
      .Field("normalizedTime", &TweenPlayer::normalizedTime_);
}

void TweenPlayer::SetCreationGate(CreationGate gate) { Gate() = std::move(gate); }

void TweenPlayer::SetNormalizedTime(float time) {
  normalizedTime_ = std::clamp(time, 0.0f, 1.0f);
  Sample();
}

void TweenPlayer::AddAnimation(TweenAnimation animation) {
  animations_.push_back(std::move(animation));
  RecalculateTimes();
}

void TweenPlayer::RecalculateTimes() {
  duration_ = 0;
  // The fractions need the final maximum, hence two passes. Delays 0 and 1 with spans 2 and 3 give
  // a run of 4 s, and the second animation starts at 0.25. Disabled animations count towards the
  // length too, and a negative delay counts as 0.
  for (auto& a : animations_)
    duration_ = std::max(duration_, std::max(a.delay, 0.0f) + a.Span());
  for (auto& a : animations_) {
    bool timed = duration_ > 0;
    a.minNormalizedTime_ = timed ? std::clamp(std::max(a.delay, 0.0f) / duration_, 0.0f, 1.0f) : 0;
    a.maxNormalizedTime_ =
        timed ? std::clamp((std::max(a.delay, 0.0f) + a.Span()) / duration_, 0.0f, 1.0f) : 1;
  }
}

// An animation writes once it has started; before that only the first of its target and
// property does, so that animations in sequence hand the value on instead of fighting over it.
bool TweenPlayer::Writes(size_t index) const {
  const TweenAnimation& a = animations_[index];
  if (!a.enabled) return false;
  if (normalizedTime_ >= a.MinNormalizedTime()) return true;
  for (size_t j = 0; j < animations_.size(); ++j) {
    const TweenAnimation& other = animations_[j];
    // Only an enabled animation with a living target can hold another back.
    bool sameChannel = j != index && other.enabled && !other.target.Expired() &&
                       other.property == a.property && other.target.Get() == a.target.Get();
    // Equal starts are settled by list position, so exactly one of them holds the value before the
    // start.
    bool earlier = other.MinNormalizedTime() < a.MinNormalizedTime() ||
                   (other.MinNormalizedTime() == a.MinNormalizedTime() && j < index);
    if (sameChannel && earlier) return false;
  }
  return true;
}

void TweenPlayer::Apply(const TweenAnimation& a) const {
  // Negative before the animation starts, which LoopProgress turns into progress 0.
  float local = normalizedTime_ * duration_ - std::max(a.delay, 0.0f);
  Vector3 value = Vec::LerpUnclamped(a.from, a.to, Eased(a.ease, LoopProgress(a, local)));
  // Returns before the fallback below, which is for a target left empty, not for one that was
  // destroyed.
  if (a.target.Expired()) return;
  Transform& target = a.target ? *a.target : transform();
  switch (a.property) {
  case TweenProperty::Position:
    return target.SetLocalPosition(value);
  case TweenProperty::Rotation:
    return target.SetLocalRotation(Quat::Euler(value));
  case TweenProperty::Scale:
    return target.SetLocalScale(value);
  }
}

void TweenPlayer::Sample() {
  RecalculateTimes();
  ApplyAll();
}

void TweenPlayer::ApplyAll() const {
  for (size_t i = 0; i < animations_.size(); ++i)
    if (Writes(i)) Apply(animations_[i]);
}

// Reaching an end exactly already counts as passing it. Forward, Loop takes 1.1 to 0.1, while
// PingPong takes 1.2 to 0.8 and turns backward. The clamps cover a step longer than a whole run:
// 2.5 becomes 1 in Loop and 0 in PingPong.
bool TweenPlayer::Wrap(float& time) {
  bool forward = direction_ == TweenDirection::Forward;
  if (forward ? time < 1 : time > 0) return true;
  switch (wrapMode) {
  case TweenWrapMode::Once:
    time = forward ? 1.0f : 0.0f;
    return false;
  case TweenWrapMode::Loop:
    time = std::clamp(forward ? time - 1 : time + 1, 0.0f, 1.0f);
    return true;
  case TweenWrapMode::PingPong:
    time = std::clamp(forward ? 2 - time : -time, 0.0f, 1.0f);
    direction_ = forward ? TweenDirection::Backward : TweenDirection::Forward;
    return true;
  }
  return true;
}

void TweenPlayer::Awake() {
  RecalculateTimes();
  // The gate is asked once the times are known, so it can read duration(), and before sampling, so
  // a refused player leaves its targets untouched.
  if (Gate() && !Gate()(*this)) {
    SetEnabled(false);
    return;
  }
  if (sampleOnAwake) ApplyAll();
}

void TweenPlayer::Update() {
  RecalculateTimes();
  // A run without length takes a full step, reaching its end in one update instead of dividing by
  // zero.
  float step = duration_ > 0 ? Time::DeltaTime() / duration_ : 1.0f;
  float time = normalizedTime_ + (direction_ == TweenDirection::Forward ? step : -step);
  bool running = Wrap(time);
  normalizedTime_ = time;
  ApplyAll();
  // Switched off only after ApplyAll, so the targets receive the final pose.
  if (!running) SetEnabled(false);
}

} // namespace engine

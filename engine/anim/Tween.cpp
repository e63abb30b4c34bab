/*
 * Runs scale tweens, advancing each one by the frame's time and dropping the finished ones after
 * the pass. The runner owns the tweens, while a handle only observes its own through a weak
 * pointer, so calls on a handle whose tween is gone do nothing.
 */
#include "engine/anim/Tween.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Vec.hpp"

#include <algorithm>

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto tween = tween_.lock()) tween->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
  if (auto tween = tween_.lock()) tween->onComplete = std::move(onComplete);
  return *this;
}

bool TweenHandle::isRunning() const {
  auto tween = tween_.lock();
  return tween && !tween->done;
}

void TweenHandle::Cancel() {
  // Only marks it: the next pass skips and removes it, leaving the scale where it was and the
  // callback uncalled.
  if (auto tween = tween_.lock()) tween->done = true;
}

TweenHandle TweenRunner::Scale(Transform& target, float to, float duration) {
  auto tween = std::make_shared<ScaleTween>();
  tween->target = Ref<Transform>(target);
  tween->from = target.localScale();
  tween->to = to;
  tween->duration = duration;
  tweens_.push_back(tween);
  return TweenHandle(tween);
}

void TweenRunner::Present() { Advance(Time::DeltaTime()); }

void TweenRunner::Advance(float deltaTime) {
  // A completion callback may start tweens: they join after this pass. Nothing is removed
  // before the pass ends, so each tween outlives its turn.
  const size_t running = tweens_.size();
  for (size_t i = 0; i < running; ++i) {
    // Stays valid if a callback adds tweens and the vector reallocates, since the vector holds
    // pointers to them.
    ScaleTween* tween = tweens_[i].get();
    Transform* target = tween->target.Get();
    // A tween whose target no longer exists ends without its completion callback.
    if (tween->done || !target) {
      tween->done = true;
      continue;
    }
    tween->elapsed += deltaTime;
    // A duration of zero or less completes on the first pass. Otherwise 0.5 s of 2 s gives 0.25,
    // capped at 1.
    float progress = tween->duration > 0 ? std::min(tween->elapsed / tween->duration, 1.0f) : 1;
    Vector3 to(tween->to, tween->to, tween->to);
    // Unclamped, so the back eases can overshoot the final scale.
    target->SetLocalScale(Vec::LerpUnclamped(tween->from, to, Eased(tween->ease, progress)));
    if (progress < 1) continue;
    // Set before the callback, which therefore sees the tween as no longer running.
    tween->done = true;
    if (tween->onComplete) Engine::Guard(nullptr, "tween completion", tween->onComplete);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<ScaleTween>& t) { return t->done; });
}

TweenHandle Tween::Scale(GameObject& target, float to, float duration) {
  return TweenRunner::Current().Scale(target.transform(), to, duration);
}

} // namespace engine

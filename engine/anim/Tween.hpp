#pragma once
#include "engine/anim/Ease.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

// One running value tween: the scale of a transform from where it was to a uniform target.
struct ScaleTween {
  Ref<Transform> target;
  Vector3 from{1, 1, 1};
  float to = 1;
  float duration = 0;
  float elapsed = 0;
  Ease ease = Ease::Linear;
  std::function<void()> onComplete;
  bool done = false;
};

// A started tween as its starter sees it; settings chain:
// Scale(...).SetEase(...).SetOnComplete(...).
class TweenHandle {
public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<ScaleTween> tween) : tween_(std::move(tween)) {}
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetOnComplete(std::function<void()> onComplete);
  bool isRunning() const;
  // Stops the tween where it is, without its completion callback.
  void Cancel();

private:
  std::weak_ptr<ScaleTween> tween_;
};

// The value tweens of one engine, advanced on game time after LateUpdate (so they stand still at
// time scale 0). A new tween never stops an older one on the same object: both write, in the
// order they were started, until each ends and calls its completion callback.
class TweenRunner : public EngineSystem {
public:
  static TweenRunner& Current() { return Engine::Current().Module<TweenRunner>(); }

  TweenHandle Scale(Transform& target, float to, float duration);
  void Present() override;
  void Advance(float deltaTime);
  size_t RunningCount() const { return tweens_.size(); }

private:
  std::vector<std::shared_ptr<ScaleTween>> tweens_;
};

class Tween {
public:
  // Scales `target` from its current local scale to (to, to, to) over `duration` seconds of game
  // time; a duration of 0 or less lands on the target at the next advance.
  static TweenHandle Scale(GameObject& target, float to, float duration);
};

} // namespace engine

#pragma once
#include "engine/anim/Ease.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class TweenProperty { Position, Rotation, Scale }; // local pose; rotation as Euler degrees
enum class TweenDirection { Forward, Backward };
enum class TweenWrapMode { Once, Loop, PingPong };

// One property animation of a tween player: from → to over `duration` seconds, `loops` times
// in a row, after `delay` seconds of the player's run. Its start point is where that delay
// falls on the player's normalized time.
struct TweenAnimation {
  static void Describe(TypeInfo<TweenAnimation>& t);

  bool enabled = true;
  TweenProperty property = TweenProperty::Scale;
  // Left empty: the player's own object. A target that was destroyed leaves the animation with
  // nothing to move.
  Ref<Transform> target;
  Vector3 from{0, 0, 0};
  Vector3 to{1, 1, 1};
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::Linear;
  int loops = 1;
  // A sound for this animation's start; the player itself never plays it.
  std::shared_ptr<AudioClip> m_AudioClip;

  // The player's normalized time at which this animation starts and ends.
  float MinNormalizedTime() const { return minNormalizedTime_; }
  float MaxNormalizedTime() const { return maxNormalizedTime_; }
  float Span() const { return duration * static_cast<float>(std::max(loops, 1)); }

private:
  friend class TweenPlayer;
  float minNormalizedTime_ = 0;
  float maxNormalizedTime_ = 1;
};

// Plays a list of property animations over one normalized time from 0 to 1 (the longest
// delay + duration × loops is the whole run), forward or back, on game time. Enabled means
// playing: a run that is not wrapped ends by switching the player off. Setting the normalized
// time samples the animations there.
//
// The game may install a creation gate: a player the gate refuses switches itself off when it
// is created and does not sample; anything may switch it on later.
class TweenPlayer : public Behaviour {
public:
  static void Describe(TypeInfo<TweenPlayer>& t);

  using CreationGate = std::function<bool(const TweenPlayer&)>;
  // An empty gate lets every player run.
  static void SetCreationGate(CreationGate gate);

  TweenWrapMode wrapMode = TweenWrapMode::Once;
  // Sample at the current normalized time when created (unless the gate refuses the player).
  bool sampleOnAwake = true;

  float normalizedTime() const { return normalizedTime_; }
  // Clamped to 0..1; samples the animations there.
  void SetNormalizedTime(float time);
  TweenDirection direction() const { return direction_; }
  void SetDirection(TweenDirection direction) { direction_ = direction; }

  // Applies every enabled animation at the current normalized time. After its end an animation
  // holds `to`; before its start it holds `from` only when it is the earliest of its target and
  // property, so that animations in sequence hand the value on.
  void Sample();

  int animationCount() const { return static_cast<int>(animations_.size()); }
  TweenAnimation& GetAnimation(int index) { return animations_.at(static_cast<size_t>(index)); }
  void AddAnimation(TweenAnimation animation);
  // Seconds of one run from 0 to 1.
  float duration() const { return duration_; }

protected:
  void Awake() override;
  void Update() override;

private:
  void RecalculateTimes();
  // Sample() on times already recalculated.
  void ApplyAll() const;
  bool Writes(size_t index) const;
  void Apply(const TweenAnimation& animation) const;
  // Where a run that passed an end goes next; false when the run is over.
  bool Wrap(float& time);

  std::vector<TweenAnimation> animations_;
  TweenDirection direction_ = TweenDirection::Forward;
  float normalizedTime_ = 0;
  float duration_ = 0;
};

} // namespace engine

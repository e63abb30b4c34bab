#pragma once
#include "engine/anim/TimelineAsset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Signal.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Which object of the scene plays a track of the timeline.
struct TimelineBinding {
  static void Describe(TypeInfo<TimelineBinding>& t) {
    t.Field("track", &TimelineBinding::track).Field("target", &TimelineBinding::target);
  }
  std::string track;
  Ref<GameObject> target;
};

// What a timeline player does at the end of its timeline: stay on the last moment (still
// playing), start again, or stop.
enum class TimelineWrapMode { Hold, Loop, None };
enum class TimelineState { Stopped, Playing, Paused };

// Plays a timeline asset on game time on the objects bound to its tracks: activation, local
// pose and signals (each marker once, as the play time passes it). Enabling the player plays it
// when `playOnAwake` is set; disabling it stops it. Stopping, by Stop or by reaching the end
// without wrapping, applies the activation tracks' post-playback states, rewinds to 0 and emits
// `stopped`.
class TimelinePlayer : public Behaviour {
public:
  static void Describe(TypeInfo<TimelinePlayer>& t);

  bool playOnAwake = true;
  TimelineWrapMode wrapMode = TimelineWrapMode::None;
  Signal<TimelinePlayer&> stopped;

  const std::shared_ptr<TimelineAsset>& playableAsset() const { return asset_; }
  void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) { asset_ = std::move(asset); }
  void SetBinding(const std::string& track, GameObject* target);
  GameObject* GetBinding(const std::string& track) const;

  // From the start when stopped (evaluating the first moment at once), from where it was when
  // paused; nothing while playing. Without an asset it logs a warning and stays stopped.
  void Play();
  void Pause();
  void Resume();
  void Stop();

  TimelineState state() const { return state_; }
  double time() const { return time_; }
  // Jumps without sending the signals between; the next evaluation shows the new moment.
  void SetTime(double time);
  // Seconds; 0 without an asset.
  double duration() const { return asset_ ? asset_->duration : 0; }
  // Applies the timeline at the current time and sends the signals passed since the last one.
  void Evaluate();

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  void SendSignals(double from, double to);
  void Finish();
  void ApplyPostPlayback();

  std::string assetPath_;
  std::vector<TimelineBinding> bindings_;
  std::shared_ptr<TimelineAsset> asset_;
  TimelineState state_ = TimelineState::Stopped;
  double time_ = 0;
  double signalledUpTo_ = -1; // signals at or before this moment have been sent
  std::vector<std::pair<Ref<GameObject>, bool>> activeBeforePlay_;
};

} // namespace engine

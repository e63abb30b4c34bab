/*
 * Drives a timeline over the objects bound to its tracks. Each Update moves the time on and calls
 * Evaluate, which sets activation, then poses, then sends the markers passed since the previous
 * evaluation. Play, Stop and the end of the timeline change the state; each real stop goes through
 * Finish. Signals and activation can call back into the player, so state is stored before they
 * run.
 */
#include "engine/anim/TimelinePlayer.hpp"

#include "engine/anim/SignalReceiver.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <cmath>

namespace engine {

void TimelinePlayer::Describe(TypeInfo<TimelinePlayer>& t) {
  t.Field("playableAsset", &TimelinePlayer::assetPath_)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Field("wrapMode", &TimelinePlayer::wrapMode)
      .Field("bindings", &TimelinePlayer::bindings_)
      .Method("Play", &TimelinePlayer::Play)
      .Method("Pause", &TimelinePlayer::Pause)
      .Method("Resume", &TimelinePlayer::Resume)
      .Method("Stop", &TimelinePlayer::Stop);
}

// Replaces the target of a bound track, so a name added through here has one binding, the one
// GetBinding finds.
void TimelinePlayer::SetBinding(const std::string& track, GameObject* target) {
  for (auto& binding : bindings_)
    if (binding.track == track) {
      binding.target = Ref<GameObject>(target);
      return;
    }
  bindings_.push_back({track, Ref<GameObject>(target)});
}

GameObject* TimelinePlayer::GetBinding(const std::string& track) const {
  for (auto& binding : bindings_)
    if (binding.track == track) return binding.target.Get();
  return nullptr;
}

void TimelinePlayer::Play() {
  if (state_ == TimelineState::Playing) return;
  // Goes on from the pause without recording the active states again, which by now are those set
  // by the timeline.
  if (state_ == TimelineState::Paused) return Resume();
  if (!asset_) {
    Log::Warning("The timeline player has no timeline to play", this);
    return;
  }
  // Must come before the first Evaluate, which changes these states; Revert restores them when
  // playing ends.
  activeBeforePlay_.clear();
  for (auto& track : asset_->activationTracks)
    if (GameObject* target = GetBinding(track.name))
      activeBeforePlay_.emplace_back(Ref<GameObject>(target), target->activeSelf());
  time_ = 0;
  // Below zero, because only markers later than this are sent and one at time 0 must count.
  signalledUpTo_ = -1;
  state_ = TimelineState::Playing;
  Evaluate();
}

void TimelinePlayer::Pause() {
  if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

void TimelinePlayer::Resume() {
  if (state_ == TimelineState::Paused) state_ = TimelineState::Playing;
}

void TimelinePlayer::Stop() {
  if (state_ != TimelineState::Stopped) Finish();
}

void TimelinePlayer::SetTime(double time) {
  time_ = time;
  // Treats everything up to and including the new time as sent, so a marker exactly there stays
  // silent.
  signalledUpTo_ = time;
}

void TimelinePlayer::Evaluate() {
  if (!asset_) return;
  for (auto& track : asset_->activationTracks)
    if (GameObject* target = GetBinding(track.name)) target->SetActive(track.ActiveAt(time_));
  for (auto& track : asset_->transformTracks)
    if (GameObject* target = GetBinding(track.name)) track.Apply(time_, target->transform());
  double from = signalledUpTo_;
  // Stored before sending, so that a receiver that evaluates again does not repeat these markers,
  // and one that stops or moves the player does not have its change overwritten.
  signalledUpTo_ = time_;
  SendSignals(from, time_);
}

void TimelinePlayer::SendSignals(double from, double to) {
  for (auto& track : asset_->signalTracks) {
    GameObject* target = GetBinding(track.name);
    if (!target) continue;
    for (auto& marker : track.markers)
      if (marker.time > from && marker.time <= to)
        for (auto* receiver : target->GetComponents<SignalReceiver>())
          receiver->Receive(marker.signal);
  }
}

void TimelinePlayer::Finish() {
  // Stopped first: a post-playback state may switch off this player's own object.
  state_ = TimelineState::Stopped;
  time_ = 0;
  signalledUpTo_ = -1;
  // Runs before the signal, so listeners find the objects in their final states and the player
  // rewound and ready to play again.
  if (asset_) ApplyPostPlayback();
  stopped.Emit(*this);
}

void TimelinePlayer::ApplyPostPlayback() {
  for (auto& track : asset_->activationTracks) {
    GameObject* target = GetBinding(track.name);
    if (!target || track.postPlayback == PostPlaybackState::LeaveAsIs) continue;
    if (track.postPlayback != PostPlaybackState::Revert) {
      target->SetActive(track.postPlayback == PostPlaybackState::Active);
      continue;
    }
    // An object bound only after Play has no entry here and stays as it is.
    for (auto& [object, wasActive] : activeBeforePlay_)
      if (object.Get() == target) target->SetActive(wasActive);
  }
}

void TimelinePlayer::Awake() {
  // An asset set in code before this point takes precedence over the path from the data.
  if (!asset_ && !assetPath_.empty()) asset_ = TimelineAsset::Load(assetPath_);
}

void TimelinePlayer::OnEnable() {
  if (playOnAwake) Play();
}

void TimelinePlayer::OnDisable() { Stop(); }

void TimelinePlayer::Update() {
  if (state_ != TimelineState::Playing) return;
  time_ += Time::DeltaTime();
  double end = duration();
  if (time_ < end) return Evaluate();
  double overshoot = time_ - end;
  // Clamped so that the final evaluation shows exactly the last moment and sends the markers on
  // it. In Hold mode this repeats on each update, but its empty window sends nothing again.
  time_ = end;
  Evaluate();
  // A signal of the last moment may have stopped (and so finished) the player already.
  if (state_ != TimelineState::Playing || wrapMode == TimelineWrapMode::Hold) return;
  // A timeline of zero length cannot loop, as the remainder by 0 is NaN; it finishes instead.
  if (wrapMode == TimelineWrapMode::Loop && end > 0) {
    // Carries the excess into the next round: a 4 second timeline that reaches 4.3 restarts at
    // 0.3.
    SetTime(std::fmod(overshoot, end));
    // Undoes the mark SetTime just made, so the markers from 0 to the new time are sent in this
    // round too.
    signalledUpTo_ = -1;
    return Evaluate();
  }
  Finish();
}

} // namespace engine

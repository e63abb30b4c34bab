/*
 * Switches playback state for one system or a whole hierarchy; Update advances both clocks only
 * while playing.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/Time.hpp"

#include <cmath>

namespace engine {

template <class F> void ParticleSystem::ForSystems(bool withChildren, F&& apply) {
  if (!withChildren) return apply(*this);
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true))
    apply(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) { s.state_ = State::Playing; });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) {
    s.state_ = State::Stopped;
    // Only stopping rewinds the clocks, so Play after Pause resumes where it left off.
    s.time_ = 0;
    s.emittingFor_ = 0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) {
    if (s.state_ == State::Playing) s.state_ = State::Paused;
  });
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false); }

void ParticleSystem::Update() {
  if (state_ != State::Playing) return;
  time_ += Time::DeltaTime();
  emittingFor_ += Time::DeltaTime();
  if (time_ < duration) return;
  // With duration 5, a time of 5.2 wraps to 0.2 while emittingFor_ keeps counting. A zero duration
  // stops even a looping system, since fmod by zero gives NaN.
  if (loop && duration > 0)
    time_ = std::fmod(time_, duration);
  else
    Stop(false);
}

} // namespace engine

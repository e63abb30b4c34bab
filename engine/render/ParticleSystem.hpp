#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// A particle effect's playback state (headless there are no particles: a stopped system is at
// rest at once). It runs on game time; one that does not loop stops after `duration`. Enabling
// it plays it when `playOnAwake` is set; disabling it stops it.
class ParticleSystem : public Behaviour {
public:
  static void Describe(TypeInfo<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeBox", &ParticleSystem::shapeBox);
  }

  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;
  // How the particles look when drawn: each lives startLifetime seconds, leaves a random point
  // of the box shapeBox (centred on the object) along the object's up axis at startSpeed, and
  // falls with gravityModifier × 9.81 m/s².
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  int maxParticles = 1000;
  float gravityModifier = 0;
  Vector3 shapeBox{1, 1, 1};

  // withChildren: also every particle system below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  float time() const { return time_; }
  // Game time since it started playing, over all its loops: what its particles follow, so that a
  // looping system goes on emitting across the turn of a loop instead of starting empty again.
  double emittingFor() const { return emittingFor_; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  enum class State { Stopped, Playing, Paused };
  template <class F> void ForSystems(bool withChildren, F&& apply);

  State state_ = State::Stopped;
  float time_ = 0;
  double emittingFor_ = 0;
};

} // namespace engine

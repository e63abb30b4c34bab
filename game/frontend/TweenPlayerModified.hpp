#pragma once
#include "engine/anim/TweenPlayer.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

// Replays its object's tween animation from the start each time the object is shown again,
// also for a player that the device profile left switched off.
class TweenPlayerModified : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TweenPlayerModified>& t) {
    t.Field("m_PlayOnEnable", &TweenPlayerModified::m_PlayOnEnable);
  }

  bool m_PlayOnEnable = false;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  engine::Ref<engine::TweenPlayer> TPlayer;
  bool _disabled = false; // disabled since the last replay
};

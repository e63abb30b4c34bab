#pragma once
#include "engine/core/Behaviour.hpp"

namespace engine {

// The ears of the scene: 3D sources are attenuated by their distance to the first enabled
// listener (without one every source sounds as if it were flat). The pause and the master
// volume are global, as a device's output is.
class AudioListener : public Behaviour {
public:
  // While paused no voice advances and every voice is silent.
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);

protected:
  void OnEnable() override;
  void OnDisable() override;
};

} // namespace engine

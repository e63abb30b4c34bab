#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/monetization/startup/SplashCallback.hpp"

#include <cstdint>

// The gate's callback: a loading percentage over LoadingDuration seconds of game time, then the
// scene SceneToLoadIndex in place of this one. It does not wait for adverts, consent or the
// network.
class SplashLoadingDummy : public SplashCallback {
public:
  static void Describe(engine::TypeInfo<SplashLoadingDummy>& t) {
    t.Field("percentage", &SplashLoadingDummy::percentage)
        .Field("LoadingDuration", &SplashLoadingDummy::LoadingDuration)
        .Field("SceneToLoadIndex", &SplashLoadingDummy::SceneToLoadIndex);
  }

  void OnPolicyAccepted() override;

  engine::Ref<engine::Text> percentage; // scene data
  float LoadingDuration = 7;            // game seconds; 0 or less completes at once
  std::int32_t SceneToLoadIndex = 0;    // build index; never this scene's own

private:
  engine::Routine LoadNextLevel();
  // Loads the scene unless the index is outside the build list or names this scene, which
  // would run the gate again and again; both are logged.
  void LoadScene();
};

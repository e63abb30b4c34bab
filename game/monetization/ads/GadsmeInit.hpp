#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "sdk/ServiceEvent.hpp"

#include <optional>

// Starts the in-game billboard adverts with the camera they are measured against, and reports
// the revenue of each billboard impression for the rest of the process: the billboards go on
// paying after the scene that started them has gone.
class GadsmeInit : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<GadsmeInit>& t) {
    t.Field("mainCamera", &GadsmeInit::mainCamera);
  }

  void OnGamePhaseChange(engine::Camera* newCamera);

  // Forgets the process's revenue handler (tests: a fresh process, after the SDK's reset).
  static void ResetForTests() { impressionSubscription.reset(); }

protected:
  void Start() override;

private:
  engine::Ref<engine::Camera> mainCamera; // scene data
  // One per process, whichever component started the SDK first.
  static inline std::optional<sdk::EventSubscription> impressionSubscription;
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "sdk/ServiceEvent.hpp"

#include <optional>

// Starts the in-game billboard adverts with the camera they are measured against, and reports
// the revenue of each billboard impression while it lives.
class GadsmeInit : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<GadsmeInit>& t) {
    t.Field("mainCamera", &GadsmeInit::mainCamera);
  }

  void OnGamePhaseChange(engine::Camera* newCamera);

protected:
  void Start() override;
  void OnDestroy() override;

private:
  engine::Ref<engine::Camera> mainCamera; // scene data
  std::optional<sdk::EventSubscription> impressionSubscription;
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

enum class PerformanceType {
  CameraFarView = 0,
  ExtraProps = 1,
};

// Adapts its object to the device profile: a camera's view distance, or whether an optional
// decorative object shows.
class PerformanceAdapter : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<PerformanceAdapter>& t) {
    t.Field("OnAwake", &PerformanceAdapter::OnAwake)
        .Field("Type", &PerformanceAdapter::Type)
        .Method("Optimize", &PerformanceAdapter::Optimize);
  }

  // Applies the profile of the run as it is now.
  void Optimize();

  bool OnAwake = false; // scene data: apply when created
  PerformanceType Type = PerformanceType::CameraFarView;

protected:
  void Awake() override;
};

/*
 * Copies one value of the run's profile to its own object. The profile must be chosen first: an
 * empty one gives a far plane of 0 and switches the object off.
 */
#include "game/performance/PerformanceAdapter.hpp"

#include "engine/render/Camera.hpp"
#include "game/performance/PerformanceSettings.hpp"

void PerformanceAdapter::Awake() {
  if (OnAwake) Optimize();
}

void PerformanceAdapter::Optimize() {
  const auto& profile = PerformanceSettings::CurrentProfile;
  if (Type == PerformanceType::ExtraProps) return gameObject().SetActive(profile.ExtraProps);
  if (auto* camera = GetComponent<engine::Camera>()) camera->farClipPlane = profile.CamerasFarView;
}

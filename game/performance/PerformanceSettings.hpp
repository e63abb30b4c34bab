#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <array>
#include <optional>

// Sorts the device into one of six classes by its memory and processor count when it starts,
// applies that class's profile (quality level, frame rate, resolution) and keeps the profile
// for the run, for the components that adapt to it. Frees memory on the low-memory notice while
// it is enabled. Belongs in the start-up scene: readers take the profile when they are created.
class PerformanceSettings : public engine::Behaviour {
public:
  struct PerformanceData {
    PerformanceData() = default;
    // The parameters come in another order than the fields.
    PerformanceData(int qualityIndex, int targetFPS, int camFarView, float resolutionScale,
                    bool spawnParticles, bool extraProps, bool extraTweenAnimations);
    bool operator==(const PerformanceData&) const = default;

    int QualityIndex = 0;
    float CamerasFarView = 0; // world units
    int TargetFPS = 0;
    float ResolutionScale = 0;
    bool SpawnParticles = false;
    bool ExtraProps = false;
    bool ExtraTweenAnimations = false;
  };

  static void Describe(engine::TypeInfo<PerformanceSettings>& t) {
    t.Method("Optimize_OnLowMemory", &PerformanceSettings::Optimize_OnLowMemory);
  }

  // The profile of the run: all zeros and false until the first start.
  static PerformanceData CurrentProfile;

  // The device class, 0 (weakest) to 5.
  static int GetPerformanceIndex();
  // The profile of each device class, weakest first.
  static std::array<PerformanceData, 6> Profiles();

  // Unloads unused assets, then collects garbage.
  void Optimize_OnLowMemory();

  // Tween players created while the profile has no extra interface animations switch
  // themselves off. Installed with the type registration.
  static void InstallTweenGate();

  // A fresh process: no profile, no remembered screen size (tests).
  static void ResetForTests();

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  static void Apply(const PerformanceData& profile);

  // The screen size before the first start: every start scales this one, so a start in a scene
  // loaded again does not shrink the screen a second time.
  static inline std::optional<std::array<int, 2>> nativeResolution;
  int lowMemorySubscription = -1;
};

/*
 * Picks a profile from the device's memory and processor count, stores it in a static and passes
 * its quality level, frame rate and resolution to the engine. The remaining values are not applied
 * here; readers such as the tween gate take them from CurrentProfile, so Start has to run before
 * they look. Separately, enabling and disabling the component opens and closes its low-memory
 * subscription.
 */
#include "game/performance/PerformanceSettings.hpp"

#include "engine/anim/TweenPlayer.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/GC.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderState.hpp"

PerformanceSettings::PerformanceData PerformanceSettings::CurrentProfile;

PerformanceSettings::PerformanceData::PerformanceData(int qualityIndex, int targetFPS,
                                                      int camFarView, float resolutionScale,
                                                      bool spawnParticles, bool extraProps,
                                                      bool extraTweenAnimations)
    : QualityIndex(qualityIndex), CamerasFarView(static_cast<float>(camFarView)),
      TargetFPS(targetFPS), ResolutionScale(resolutionScale), SpawnParticles(spawnParticles),
      ExtraProps(extraProps), ExtraTweenAnimations(extraTweenAnimations) {}

std::array<PerformanceSettings::PerformanceData, 6> PerformanceSettings::Profiles() {
  // Values follow the constructor's order: frame rate second, far view third. The row number is
  // the index GetPerformanceIndex returns, 0 to 5.
  return {{
      {0, 26, 80, 0.75f, false, false, false},
      {0, 28, 100, 0.8f, false, false, false},
      {1, 30, 120, 0.9f, false, false, false},
      {2, 30, 160, 1.0f, true, true, true},
      {3, 40, 200, 1.0f, true, true, true},
      {3, 60, 300, 1.0f, true, true, true},
  }};
}

int PerformanceSettings::GetPerformanceIndex() {
  const int memory = engine::Device::SystemMemorySize();
  const bool fewCores = engine::Device::ProcessorCount() < 5;
  // The order of the tests matters. Memory above 6144 gives 5 whatever the processor count, but
  // below that fewer than five processors cap the class at 1: 4096 with eight processors gives 3,
  // with four it gives 1.
  if (memory <= 1024) return 0;
  if (memory <= 2048) return 1;
  if (memory > 6144) return 5;
  if (fewCores) return 1;
  if (memory <= 3072) return 2;
  if (memory <= 4096) return 3;
  return 4;
}

void PerformanceSettings::Start() {
  CurrentProfile = Profiles()[static_cast<size_t>(GetPerformanceIndex())];
  Apply(CurrentProfile);
}

void PerformanceSettings::Apply(const PerformanceData& profile) {
  engine::QualitySettings::SetQualityLevel(profile.QualityIndex);
  engine::Application::SetTargetFrameRate(profile.TargetFPS);
  // Has to come before SetResolution: read after a start at 0.75, a width of 1920 would be 1440
  // and shrink again to 1080.
  if (!nativeResolution) nativeResolution = {engine::Screen::width(), engine::Screen::height()};
  // In float, as the scale is stored: 0.9 × 1920 is 1728, not the 1727 a double product gives.
  const auto scaled = [&](int size) {
    return static_cast<int>(profile.ResolutionScale * static_cast<float>(size));
  };
  engine::Screen::SetResolution(scaled((*nativeResolution)[0]), scaled((*nativeResolution)[1]),
                                true);
}

void PerformanceSettings::OnEnable() {
  // The callback holds this, so OnDisable must disconnect it before the component goes away.
  lowMemorySubscription =
      engine::Application::lowMemory().Connect([this] { Optimize_OnLowMemory(); });
}

void PerformanceSettings::OnDisable() {
  engine::Application::lowMemory().Disconnect(lowMemorySubscription);
  lowMemorySubscription = -1;
}

void PerformanceSettings::Optimize_OnLowMemory() {
  engine::RenderAssets::Current().UnloadUnusedAssets();
  engine::GC::Collect();
}

void PerformanceSettings::InstallTweenGate() {
  // Captures nothing and reads the static at each call, so the gate can be installed before a
  // profile exists; until then it answers false.
  engine::TweenPlayer::SetCreationGate(
      [](const engine::TweenPlayer&) { return CurrentProfile.ExtraTweenAnimations; });
}

void PerformanceSettings::ResetForTests() {
  CurrentProfile = {};
  nativeResolution.reset();
}

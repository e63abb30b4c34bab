/*
 * Ties each type to the string that names it in the registry, then installs the tween gate. The
 * strings are separate from the C++ names: a class can be renamed freely, but a changed string no
 * longer matches the data that uses it.
 */
#include "game/performance/RegisterPerformanceTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/performance/ChangeShader.hpp"
#include "game/performance/DeveloperAids.hpp"
#include "game/performance/FPSDisplay.hpp"
#include "game/performance/MobileOptimization.hpp"
#include "game/performance/Optimize_Materials.hpp"
#include "game/performance/PerformanceAdapter.hpp"
#include "game/performance/PerformanceSettings.hpp"
#include "game/performance/RemoveAnimator.hpp"
#include "game/performance/SharedMaterial.hpp"
#include "game/performance/TestScript.hpp"

void RegisterPerformanceTypes() {
  engine::RegisterType<PerformanceSettings>("PerformanceSettings");
  engine::RegisterType<PerformanceAdapter>("PerformanceAdapter");
  // A plain struct, not a behaviour: it is the element type of a registered list field, as
  // SharedMaterial is below. The namespace is left out of the string.
  engine::RegisterType<MobileOptimization::ObjectOptimization>("ObjectOptimization");
  engine::RegisterType<MobileOptimization::OptimizeForMobile>("OptimizeForMobile");
  engine::RegisterType<SharedMaterial>("SharedMaterial");
  engine::RegisterType<Optimize_Materials>("Optimize_Materials");
  engine::RegisterType<ChangeShader>("ChangeShader");
  engine::RegisterType<FPSDisplay>("FPSDisplay");
  engine::RegisterType<RemoveAnimator>("RemoveAnimator");
  engine::RegisterType<TestScript>("TestScript");
  engine::RegisterType<DrawVolumeGizmo>("DrawVolumeGizmo");
  engine::RegisterType<Optimize_MeshRenderer>("Optimize_MeshRenderer");
  // Static, so no settings component has to exist yet.
  PerformanceSettings::InstallTweenGate();
}

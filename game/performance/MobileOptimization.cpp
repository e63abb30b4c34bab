/*
 * Walks a list of scene objects and applies each entry's action when the device's memory falls in
 * that entry's range. The two reverse passes ignore memory and touch only the entries that switch
 * an object on or off.
 */
#include "game/performance/MobileOptimization.hpp"

#include "engine/core/Objects.hpp"
#include "engine/platform/Device.hpp"

#include <cmath>

namespace MobileOptimization {

bool ObjectOptimization::DeviceRamIsValid() const {
  // A reported size of 3500 gives 3.42, rounded up to 4, so the default range of 1 to 4 takes it.
  const float gigabytes =
      std::ceil(static_cast<float>(engine::Device::SystemMemorySize()) * (1.0f / 1024.0f));
  if (RamRange.x <= gigabytes && gigabytes <= RamRange.y) return true;
  // Lets 12 pass a range of 6 to 8; the lower bound plays no part here.
  return RamRange.y == 8 && gigabytes > 7;
}

void OptimizeForMobile::Optimize() {
  for (const auto& entry : m_ObjectsToOptimize) {
    engine::GameObject* target = entry.TargetObj.Get();
    if (!target || !entry.DeviceRamIsValid()) continue;
    switch (entry.Action) {
    case ObjectsAction::Enable:
      target->SetActive(true);
      break;
    case ObjectsAction::Disable:
      target->SetActive(false);
      break;
    case ObjectsAction::Destroy:
      engine::Destroy(*target);
      break;
    case ObjectsAction::Instantiate:
      // The entry keeps pointing at the original, so a further call makes a further copy.
      engine::Instantiate(*target, target->transform().position(), target->transform().rotation());
      break;
    }
  }
}

void OptimizeForMobile::ResetObjects() {
  for (const auto& entry : m_ObjectsToOptimize) {
    engine::GameObject* target = entry.TargetObj.Get();
    if (!target) continue;
    if (entry.Action == ObjectsAction::Enable) target->SetActive(false);
    if (entry.Action == ObjectsAction::Disable) target->SetActive(true);
  }
}

void OptimizeForMobile::ShowObjects() {
  for (const auto& entry : m_ObjectsToOptimize) {
    engine::GameObject* target = entry.TargetObj.Get();
    if (!target) continue;
    if (entry.Action == ObjectsAction::Enable || entry.Action == ObjectsAction::Disable)
      target->SetActive(true);
  }
}

} // namespace MobileOptimization

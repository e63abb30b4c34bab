#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

#include <vector>

namespace MobileOptimization {

enum class ObjectsAction {
  Enable = 0,
  Disable = 1,
  Destroy = 2,
  Instantiate = 3,
};

// One object to switch on or off, destroy or copy on devices whose memory lies in a range.
struct ObjectOptimization {
  static void Describe(engine::TypeInfo<ObjectOptimization>& t) {
    t.Field("Action", &ObjectOptimization::Action)
        .Field("RamRange", &ObjectOptimization::RamRange)
        .Field("TargetObj", &ObjectOptimization::TargetObj);
  }

  // The device memory in whole gigabytes, rounded up, lies in RamRange; an upper bound of 8
  // stands for 8 GB or more.
  bool DeviceRamIsValid() const;

  ObjectsAction Action = ObjectsAction::Enable;
  engine::Vector2 RamRange{1, 4}; // lowest and highest gigabytes
  engine::Ref<engine::GameObject> TargetObj;
};

// Tunes a scene for the device when it is created: each listed object is acted on when the
// device's memory is in that entry's range.
class OptimizeForMobile : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<OptimizeForMobile>& t) {
    t.Field("m_ObjectsToOptimize", &OptimizeForMobile::m_ObjectsToOptimize)
        .Method("Optimize", &OptimizeForMobile::Optimize)
        .Method("ResetObjects", &OptimizeForMobile::ResetObjects)
        .Method("ShowObjects", &OptimizeForMobile::ShowObjects);
  }

  void Optimize();
  // Undoes the switches whatever the memory: Enable entries off, Disable entries on.
  void ResetObjects();
  // Switches on the targets of the Enable and Disable entries.
  void ShowObjects();

  std::vector<ObjectOptimization> m_ObjectsToOptimize; // scene data

protected:
  void Awake() override { Optimize(); }
};

} // namespace MobileOptimization

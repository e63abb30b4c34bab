#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/vehicles/MobileInputs.hpp"
#include "game/vehicles/TouchAxis.hpp"
#include "game/vehicles/TouchButton.hpp"

namespace MobileControls {

// The on-screen driving controls of the gameplay scene, on the controls canvas. Every frame
// they write the one record of the run that the vehicles read through MobileInputManager.
class MobileControls : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<MobileControls>& t) {
    t.Field("throttleInput", &MobileControls::throttleInput)
        .Field("reverseInput", &MobileControls::reverseInput)
        .Field("rightAxis", &MobileControls::rightAxis)
        .Field("leftAxis", &MobileControls::leftAxis)
        .Field("tankShoot", &MobileControls::tankShoot);
  }

  // Lives for the whole run; a scene change does not clear it.
  inline static MobileInputs mobileInputs;

  // Scene data: the five controls.
  engine::Ref<TouchAxis> throttleInput;
  engine::Ref<TouchAxis> reverseInput;
  engine::Ref<TouchAxis> rightAxis;
  engine::Ref<TouchAxis> leftAxis;
  engine::Ref<TouchButton> tankShoot;

protected:
  void Update() override { FeedMobileInputs(); }

private:
  void FeedMobileInputs();
};

} // namespace MobileControls

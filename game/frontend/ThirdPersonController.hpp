#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/ThirdPersonCharacter.hpp"

#include <string>

// The free-mode yard's walking character: the stock character, plus the pick of the parked
// vehicle its trigger touches (its mode, its index for the free-mode level, its stored flag) and
// the way back to the menu.
class ThirdPersonController : public engine::ThirdPersonCharacter {
public:
  static void Describe(engine::TypeInfo<ThirdPersonController>& t) {
    t.Base<engine::ThirdPersonCharacter>().Method("LoadMainMenu",
                                                  &ThirdPersonController::LoadMainMenu);
  }

  static inline engine::Ref<ThirdPersonController> instance; // the yard's character

  void LoadMainMenu();

  engine::Ref<engine::GameObject> currentobjectVeh; // the vehicle picked last
  int VehicleCollCount = 0;                         // its Vehcount
  std::string VehicleArm;                           // its NameVeh, the key of its stored flag

protected:
  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  static void ShowDriveButtons(bool drive, bool driveAd);
};

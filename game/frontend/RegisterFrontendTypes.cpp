/*
 * Enters the front-end classes in the engine's type registry, each under a string that repeats its
 * C++ name letter for letter. The gameplay registration is called from here too, so one call to
 * this function covers both groups. Each class's own Describe lists the fields and methods it
 * exposes.
 */
#include "game/frontend/RegisterFrontendTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/frontend/FakeCoinsReward.hpp"
#include "game/frontend/GameInitializer.hpp"
#include "game/frontend/InAppReview.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "game/frontend/ThirdPersonController.hpp"
#include "game/frontend/TouchJoystick.hpp"
#include "game/frontend/TweenPlayerAudio.hpp"
#include "game/frontend/TweenPlayerModified.hpp"
#include "game/frontend/VehicleSelctionsScript.hpp"
#include "game/frontend/VehicleType_.hpp"
#include "game/levels/RegisterLevelTypes.hpp"

void RegisterFrontendTypes() {
  // Comes first, so the gameplay types are already registered when the front-end types that build
  // on them follow.
  RegisterGameplayTypes();
  engine::RegisterType<MainMenuHandler>("MainMenuHandler");
  engine::RegisterType<GameInitializer>("GameInitializer");
  engine::RegisterType<FakeRewardUI>("FakeRewardUI");
  engine::RegisterType<FakeCoinsReward>("FakeCoinsReward");
  engine::RegisterType<VehicleSelctionsScript>("VehicleSelctionsScript");
  engine::RegisterType<VehicleType_>("VehicleType_");
  engine::RegisterType<ThirdPersonController>("ThirdPersonController");
  engine::RegisterType<TouchJoystick>("TouchJoystick");
  engine::RegisterType<TweenPlayerModified>("TweenPlayerModified");
  engine::RegisterType<TweenPlayerAudio>("TweenPlayerAudio");
  engine::RegisterType<InAppReview>("InAppReview");
}

/*
 * Connects the level code to the engine and to the game's other layers. One part enters component
 * types in the registry; the other installs callbacks through which vehicle code and the progress
 * record reach the gameplay controller and the screens. The callbacks look their singleton up on
 * every call and hold no pointer to it, so they can be installed before a scene exists and follow
 * whichever scene is loaded. RegisterGameplayTypes runs the whole sequence, with
 * RegisterLevelTypes as its last registration step.
 */
#include "game/levels/RegisterLevelTypes.hpp"

#include "engine/anim/RegisterAnimTypes.hpp"
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavTypes.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "engine/ui/RegisterUiTypes.hpp"
#include "game/foundation/RegisterFoundationTypes.hpp"
#include "game/vehicles/RegisterVehicleTypes.hpp"

#include "game/foundation/SceneModeQuery.hpp"
#include "game/levels/Checkpoint.hpp"
#include "game/levels/Checkpost.hpp"
#include "game/levels/CollectCoins.hpp"
#include "game/levels/CutSceneTrigger.hpp"
#include "game/levels/EnemyTankDestroy.hpp"
#include "game/levels/EnvironmentHandler.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/levels/PickupTrigger.hpp"
#include "game/levels/TankTargetSpot.hpp"
#include "game/levels/UIManager.hpp"
#include "game/levels/VehicleJobs.hpp"
#include "game/levels/VehicleParkTrigger.hpp"
#include "game/vehicles/GameplayLinks.hpp"

namespace {

// Like the controller itself, a scene without one has no chase camera and no screens.
void LinkVehicles() {
  GameplayLinks::Install({
      .RccCam = []() -> engine::Ref<CarCamera> {
        // A missing controller comes back as an empty Ref, so the caller has to expect no camera
        // even after the link is installed.
        GamePlayHandler* handler = GamePlayHandler::Instance();
        return handler ? handler->RccCam : nullptr;
      },
      .ScreenFade = []() -> engine::Ref<ScreenFadeX> {
        UIManager* screens = UIManager::Instance();
        return screens ? screens->ScreenFade : nullptr;
      },
      .LevelCompletePopup =
          [](float delay) {
            engine::Ref<UIManager>(UIManager::Instance())->LevelCompletePopup(delay);
          },
  });
}

// The progress record asks the loaded scene's mode to decide whether a level unlocks the next.
void LinkSceneMode() {
  SceneModeQuery::Install([]() -> std::optional<int> {
    GamePlayHandler* handler = GamePlayHandler::Instance();
    // The empty optional keeps "no controller" apart from every mode number, zero included.
    if (!handler) return std::nullopt;
    return static_cast<int>(handler->Modeselction);
  });
}

} // namespace

void RegisterLevelTypes() {
  // The string is the key, so renaming a class must leave it unchanged, or existing scene data no
  // longer finds the type.
  engine::RegisterType<GamePlayHandler>("GamePlayHandler");
  engine::RegisterType<EnvironmentHandler>("EnvironmentHandler");
  engine::RegisterType<LevelProperties>("LevelProperties");
  engine::RegisterType<VehicleJobs>("VehicleJobs");
  engine::RegisterType<UIManager>("UIManager");
  engine::RegisterType<PathDrawer>("PathDrawer");
  engine::RegisterType<VehicleParkTrigger>("VehicleParkTrigger");
  engine::RegisterType<Checkpoint>("Checkpoint");
  engine::RegisterType<Checkpost>("Checkpost");
  engine::RegisterType<CollectCoins>("CollectCoins");
  engine::RegisterType<AmbulanceTrigger>("AmbulanceTrigger");
  engine::RegisterType<PrisonerTrigger>("PrisonerTrigger");
  engine::RegisterType<TankTargetSpot>("TankTargetSpot");
  engine::RegisterType<EnemyTankDestroy>("EnemyTankDestroy");
  engine::RegisterType<CutSceneTrigger>("CutSceneTrigger");
  LinkVehicles();
  LinkSceneMode();
}

void RegisterGameplayTypes() {
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAnimTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavTypes();
  RegisterFoundationTypes();
  RegisterVehicleTypes();
  RegisterLevelTypes();
  // Passes the function's address, not its result, so no colliders are gathered by this line and
  // none need exist yet.
  engine::NavMesh::SetGeometrySource(&engine::Physics::CollectStaticGeometry);
}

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

#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/levels/UIManager.hpp"
#include "game/vehicles/GameplayLinks.hpp"

namespace {

// Like the controller itself, a scene without one has no chase camera and no screens.
void LinkVehicles() {
  GameplayLinks::Install({
      .RccCam = []() -> engine::Ref<CarCamera> {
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

} // namespace

void RegisterLevelTypes() {
  engine::RegisterType<GamePlayHandler>("GamePlayHandler");
  engine::RegisterType<UIManager>("UIManager");
  engine::RegisterType<PathDrawer>("PathDrawer");
  LinkVehicles();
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
  engine::NavMesh::SetGeometrySource(&engine::Physics::CollectStaticGeometry);
}

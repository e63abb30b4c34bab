#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TemplateRef.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Light.hpp"
#include "game/foundation/SingletonX.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/LevelTypes.hpp"
#include "game/vehicles/CarCamera.hpp"
#include "game/vehicles/CarController.hpp"

#include <vector>

// The level templates of one game mode; a level is read when it is played.
struct GameMode {
  static void Describe(engine::TypeInfo<GameMode>& t) { t.Field("Levels", &GameMode::Levels); }
  std::vector<engine::TemplateRef<LevelProperties>> Levels;
};

// The controller of the gameplay scenes, reached through SingletonX. When the scene loads it
// copies the level of the selected mode and level and sets the sun; when it starts it hands
// control to the level's jobs and dresses the environment for the level's season. It owns the
// scene-wide services of the jobs and the mission triggers: the vehicle table, the chase camera,
// freezing and releasing the active vehicle with the touch controls, the parking glide, and the
// snow and minimap that ride on the active vehicle.
class GamePlayHandler : public SingletonX<GamePlayHandler> {
public:
  enum class ModeType { CareerMode = 0, SnowMode = 1, FreeMode = 2 };

  static void Describe(engine::TypeInfo<GamePlayHandler>& t) {
    t.Field("RccCam", &GamePlayHandler::RccCam)
        .Field("SnowParticle", &GamePlayHandler::SnowParticle)
        .Field("EnvGp", &GamePlayHandler::EnvGp)
        .Field("MiniMapCamera", &GamePlayHandler::MiniMapCamera)
        .Field("MiniMapArrow", &GamePlayHandler::MiniMapArrow)
        .Field("environmentElements", &GamePlayHandler::environmentElements)
        .Field("AllVehicles", &GamePlayHandler::AllVehicles)
        .Field("gameModes", &GamePlayHandler::gameModes)
        .Field("DirectionalLight", &GamePlayHandler::DirectionalLight)
        .Field("Modeselction", &GamePlayHandler::Modeselction);
  }

  // The template of the first table entry of `type` in `theme`; none without that theme.
  engine::Ref<CarController> GetVehicle(VehicleType type, ArmyTheme theme) const;
  void SetActive_VehicleCam(bool value);
  // Freezes the active vehicle without controls and glides it onto `target` in 0.8 s of game time.
  void ParkVehicleOnTarget(engine::Ref<engine::Transform> target);
  // Puts every vehicle still gliding onto its target at once and ends the glide. A step that
  // turns or places the vehicle calls it first: a pause holds a glide up but not the fade that
  // brings the step, and the glide must not pull the vehicle away once time runs again.
  void EndGlides();
  void StopVehicleForCuStScene();
  void UnfreezeVehicleAndControls();
  void SetupSnowEffects();
  void UpdateMiniMapCameraAndArrow();
  // CurrentLevel's active vehicle; nullptr before the first spawn or when the spawn failed.
  CarController* ActiveVehicle() const;
  // Freezes or releases the active vehicle's body, leaving the controls as they are.
  void SetVehicleKinematic(bool kinematic);

  engine::Ref<CarCamera> RccCam; // shown and hidden as a whole object
  engine::Ref<LevelProperties> CurrentLevel;
  engine::Ref<engine::Light> DirectionalLight;
  ModeType Modeselction = ModeType::CareerMode; // one value per scene, never written by code

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void InstantiateLevel();
  void SetupEnvironment();
  engine::Routine SmoothTargetPosition(engine::Ref<engine::Transform> vehicle,
                                       engine::Ref<engine::Transform> target);

  struct Glide {
    engine::RoutineHandle routine;
    engine::Ref<engine::Transform> vehicle, target;
  };
  std::vector<Glide> glides_; // the glides started, until they are ended

  engine::Ref<engine::GameObject> SnowParticle;
  engine::Ref<engine::GameObject> EnvGp;
  engine::Ref<engine::GameObject> MiniMapCamera;
  engine::Ref<engine::GameObject> MiniMapArrow;
  std::vector<EnvironmentElements> environmentElements;
  std::vector<GameVehicle> AllVehicles;
  std::vector<GameMode> gameModes; // indexed by the GameModes value
};

#include "game/levels/GamePlayHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/foundation/GameData.hpp"
#include "game/levels/BoundedIndex.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/LevelServices.hpp"
#include "game/levels/UIManager.hpp"

#include <fmt/format.h>

namespace {

constexpr float kGlideSeconds = 0.8f;
constexpr int kFirstWinterVehicle = 5; // free-mode vehicle indexes from here on play in winter

int StoredVehicleIndex() { return engine::Prefs::GetInt("VehicleselCount", 0); }

// One step of the glide: from where the vehicle stands a share p of the remaining way, so it
// covers a growing share each frame; at p = 1 exactly onto the target's current pose.
void GlideStep(engine::Transform& vehicle, const engine::Transform& target, float p) {
  if (p >= 1) return vehicle.SetPositionAndRotation(target.position(), target.rotation());
  vehicle.SetRotation(engine::Quat::Lerp(vehicle.rotation(), target.rotation(), p));
  vehicle.SetPosition(engine::Vec::Lerp(vehicle.position(), target.position(), p));
}

void SetControlsActive(bool value) {
  if (UIManager* screens = UIManager::Instance()) screens->SetActive_MobileControls(value);
}

} // namespace

void GamePlayHandler::Awake() {
  SingletonX::Awake();
  if (EnvGp) EnvGp->SetActive(true);
  InstantiateLevel();
}

void GamePlayHandler::InstantiateLevel() {
  if (gameModes.empty()) {
    engine::Log::Warning("The gameplay controller has no level templates: no level to play", this);
    return;
  }
  GameData& data = GameData::Instance();
  GameMode* mode = BoundedEntry(gameModes, static_cast<int>(data.SelectedMode), "gameModes");
  if (!mode) return;
  int index = 0;
  if (Modeselction == ModeType::FreeMode) {
    index = StoredVehicleIndex();
    engine::Log::Info(fmt::format("VehicleselCount : {}", index));
  } else {
    if (DirectionalLight && data.SelectedMode != GameModes::Free)
      DirectionalLight->intensity = data.SelectedMode == GameModes::Career ? 1.5f : 0.75f;
    index = data.LevelID();
  }
  engine::TemplateRef<LevelProperties>* entry =
      BoundedEntry(mode->Levels, index, "the mode's Levels");
  engine::Ref<LevelProperties> level = entry ? entry->Get() : nullptr;
  if (!level) {
    engine::Log::Error("GamePlayHandler: no level template to play", this);
    return;
  }
  // At the template's own pose, without a parent.
  CurrentLevel = &engine::Instantiate(*level);
}

void GamePlayHandler::Start() {
  LevelServices::ShowBanner();
  LevelServices::HideMREC();
  if (CurrentLevel) CurrentLevel->LoadJob();
  SetupEnvironment();
  if (AudioManager::Instance) AudioManager::Instance->PlayMusic(ClipType::GamePlayMusic, 1, true);
}

// A developer skip, kept in the shipped game: it plays no ending and leaves the finished job's
// vehicle standing in the scene.
void GamePlayHandler::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Home) || !CurrentLevel) return;
  bool allJobsCompleted = false;
  CurrentLevel->LoadNextJob(allJobsCompleted);
}

// The materials are shared, so every object that uses one changes with it.
void GamePlayHandler::SetupEnvironment() {
  for (EnvironmentElements& element : environmentElements) {
    if (!element.material) continue;
    int season = 0;
    if (Modeselction == ModeType::FreeMode) {
      bool winter = StoredVehicleIndex() >= kFirstWinterVehicle;
      season = winter ? 1 : 0;
      if (SnowParticle) SnowParticle->SetActive(winter);
    } else if (CurrentLevel) {
      season = static_cast<int>(CurrentLevel->weatherCondition);
    }
    if (auto* texture = BoundedEntry(element.textures, season, "an environment's textures"))
      element.material->SetMainTexture(*texture);
  }
}

engine::Ref<CarController> GamePlayHandler::GetVehicle(VehicleType type, ArmyTheme theme) const {
  for (const GameVehicle& vehicle : AllVehicles) {
    if (vehicle.Type != type) continue;
    for (const VehicleVariants& variant : vehicle.Variants)
      if (variant.Theme == theme) return variant.Vehicle.Get();
    return {}; // later entries of the same type are never asked
  }
  return {};
}

CarController* GamePlayHandler::ActiveVehicle() const {
  if (!CurrentLevel) return nullptr;
  VehicleJobs* job = CurrentLevel->ActiveJob();
  return job ? job->Vehicle.Get() : nullptr;
}

void GamePlayHandler::SetActive_VehicleCam(bool value) {
  if (RccCam) RccCam->gameObject().SetActive(value);
}

void GamePlayHandler::SetVehicleKinematic(bool kinematic) {
  CarController* vehicle = ActiveVehicle();
  if (vehicle && vehicle->rigid) vehicle->rigid->SetIsKinematic(kinematic);
}

void GamePlayHandler::ParkVehicleOnTarget(engine::Ref<engine::Transform> target) {
  SetControlsActive(false);
  SetVehicleKinematic(true);
  CarController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  std::erase_if(glides_, [](const Glide& glide) { return !glide.routine.IsRunning(); });
  engine::Ref<engine::Transform> moved = &vehicle->transform();
  glides_.push_back({StartRoutine(SmoothTargetPosition(moved, target)), moved, target});
}

void GamePlayHandler::EndGlides() {
  for (Glide& glide : glides_) {
    if (!glide.routine.IsRunning()) continue;
    StopRoutine(glide.routine);
    if (glide.vehicle && glide.target) GlideStep(*glide.vehicle, *glide.target, 1);
  }
  glides_.clear();
}

// A paused frame moves nothing, or a glide under way would keep creeping on by its last share.
engine::Routine GamePlayHandler::SmoothTargetPosition(engine::Ref<engine::Transform> vehicle,
                                                      engine::Ref<engine::Transform> target) {
  float p = 0;
  while (p < 1) {
    if (!vehicle || !target) co_return;
    const float step = engine::Time::DeltaTime();
    p += step / kGlideSeconds;
    if (step > 0) GlideStep(*vehicle, *target, p);
    co_await engine::NextFrame();
  }
}

void GamePlayHandler::StopVehicleForCuStScene() {
  SetControlsActive(false);
  SetVehicleKinematic(true);
}

void GamePlayHandler::UnfreezeVehicleAndControls() {
  SetControlsActive(true);
  SetVehicleKinematic(false);
}

// The snow rides on the vehicle, so it hides with it when the job ends.
void GamePlayHandler::SetupSnowEffects() {
  CarController* vehicle = ActiveVehicle();
  if (Modeselction != ModeType::SnowMode || !vehicle || !SnowParticle) return;
  engine::Transform& snow = SnowParticle->transform();
  snow.SetPositionAndRotation(vehicle->transform().position(), vehicle->transform().rotation());
  snow.SetParent(&vehicle->transform(), true);
  SnowParticle->SetActive(true);
}

void GamePlayHandler::UpdateMiniMapCameraAndArrow() {
  CarController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  auto ride = [&](engine::Ref<engine::GameObject>& object, const engine::Quaternion& rotation) {
    if (!object) return;
    object->transform().SetParent(&vehicle->transform(), false);
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalRotation(rotation);
    object->SetActive(true);
  };
  ride(MiniMapCamera, engine::Quat::Euler(90, 0, 0)); // looking straight down
  ride(MiniMapArrow, engine::Quaternion(1, 0, 0, 0));
}

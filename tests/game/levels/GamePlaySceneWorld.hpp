#pragma once
// The real "GamePlay" scene from assets/ (or its free-mode copy), played headless by scripted
// touches: the progress record picks the mode and level, the advert facade and the analytics are
// recorders, the rating prompt is the run's own (with the review service answering when the test
// pumps it), and the run-long input record starts at zero.
#include "app/autopilot/RouteDriver.hpp"
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/foundation/GameData.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/LevelServices.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/levels/RegisterLevelTypes.hpp"
#include "game/levels/UIManager.hpp"
#include "game/monetization/rating/LevelRatingPrompt.hpp"
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"
#include "game/vehicles/MobileControls.hpp"
#include "sdk/ResetAll.hpp"
#include "sdk/review/ReviewService.hpp"
#include "tests/support/TestWorld.hpp"

#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GamePlaySceneWorld : public TestWorld {
public:
  GamePlaySceneWorld() {
    RegisterGameplayTypes();
    RegisterMonetizationRatingTypes();
    sdk::ResetAll();
    sdk::review::Service().Thread().SetDelivery(sdk::Delivery::Pumped);
    engine::Prefs::Reset();
    GameData::ResetForTests();
    MobileControls::MobileControls::mobileInputs = {};
    LevelServices::Install({
        .ShowBanner = [this] { adverts.push_back("ShowBanner"); },
        .HideBanner = [this] { adverts.push_back("HideBanner"); },
        .DestroyBanner = [this] { adverts.push_back("DestroyBanner"); },
        .ShowMREC = [this] { adverts.push_back("ShowMREC"); },
        .HideMREC = [this] { adverts.push_back("HideMREC"); },
        .ShowInterstitial =
            [this](const std::string& p) { adverts.push_back("Interstitial " + p); },
        .ShowRewarded =
            [this](LevelServices::Action reward, const std::string& p) {
              adverts.push_back("Rewarded " + p);
              rewards.push_back(std::move(reward));
            },
        .ReportGameData = [this](const std::vector<std::string>& data) { events.push_back(data); },
        .CareerLevelsToPlay = [this] { return careerLevelsToPlay; },
        .SnowLevelsToPlay = [this] { return snowLevelsToPlay; },
        .ShowRatingPrompt = ShowLevelRatingPrompt,
        .SpawnParticles = [this] { return particles; },
    });
  }
  ~GamePlaySceneWorld() { LevelServices::Install({}); }

  // Loads "GamePlay" for a level (counted from 1) of a mode and runs its first frame.
  void Play(GameModes mode, int level) {
    GameData& data = GameData::Instance();
    data.SelectedMode = mode;
    data.ActiveMode()->SelectedLevel = level;
    engine::SceneManager::LoadScene("GamePlay");
    Frame();
  }

  // Loads "FreeMode" for the free level of the yard's vehicle `index` (counted from 0).
  void PlayFree(int index) {
    engine::Prefs::SetInt("VehicleselCount", index);
    GameData::Instance().SelectedMode = GameModes::Free;
    engine::SceneManager::LoadScene("FreeMode");
    Frame();
  }

  // Frames until `done` holds or `seconds` have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < seconds / kFrame; ++frame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Career level 1 replaced by one job of a Green vehicle at the origin facing +z, with the
  // given objects (JSON, ids from 20) under the job; the firing position stands at z 60.
  // `vehicleType` may go on with further fields of the job, `levelFields` of the level.
  void PlayOneJob(const std::string& jobObjects, const std::string& vehicleType = "0",
                  const std::string& levelFields = "") {
    engine().assets().AddTemplateText("Levels/Career/Level1",
                                      fmt::format(R"({{"object": {{
      "id": 1, "name": "TestLevel", "components": [{{"type": "LevelProperties", "fields": {{
        "Jobs": [{{"ref": 10, "component": "VehicleJobs"}}], "CommonObjects": {{"ref": 2}},
        "TankSpot": {{"ref": 3}}{}}}}}],
      "children": [{{"id": 2, "name": "CommonObjects"}},
        {{"id": 3, "name": "FiringPosition", "position": [0, 0.6, 60]}},
        {{"id": 10, "name": "Job", "active": false, "components": [{{"type": "VehicleJobs",
          "fields": {{"SpawnPoint": {{"ref": 11}}, "Tasks": [{{"ParkingPt": {{"ref": 11}}}}],
            "VehicleType": {}}}}}],
          "children": [{{"id": 11, "name": "SpawnPoint", "position": [0, 0.55, 0]}}{}]}}]}}}})",
                                                  levelFields, vehicleType, jobObjects));
    Play(GameModes::Career, 1);
  }

  // The "GamePlay" scene as authored, with `change` applied to the fields of its component
  // `type` (say, another mode for the controller).
  void PatchScene(const std::string& type, const std::function<void(engine::Json&)>& change) {
    std::ifstream in(std::string(CONVOY_ASSETS_DIR) + "/scenes/GamePlay.scene.json");
    engine::Json scene = engine::Json::parse(in);
    for (engine::Json& object : scene["objects"])
      for (engine::Json& component : object["components"])
        if (component["type"] == type) change(component["fields"]);
    scenes().AddSceneText("GamePlay", scene.dump());
  }

  // Teleports the active vehicle (a kinematic one follows its transform).
  static void MoveTo(const engine::Vector3& position) {
    Vehicle()->transform().SetPosition(position);
    if (!Vehicle()->rigid->isKinematic()) Vehicle()->rigid->SetVelocity({0, 0, 0});
  }

  static GamePlayHandler& Handler() { return *GamePlayHandler::Instance(); }
  static UIManager& Screens() { return *UIManager::Instance(); }
  static LevelProperties& Level() { return *Handler().CurrentLevel; }
  static CarController* Vehicle() { return Handler().ActiveVehicle(); }
  // The first object of that name, shown or hidden; nullptr when there is none.
  static engine::GameObject* FindAny(const std::string& name) {
    for (engine::Transform* t : engine::FindObjectsByType<engine::Transform>(true))
      if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
  }
  static engine::GameObject& Find(const std::string& name) { return *FindAny(name); }
  static bool Shown(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object && object->activeInHierarchy();
  }
  static engine::ScriptedInput& Script() { return engine::Input::Script(); }
  static bool CompletePanelOpen() { return Shown("LevelCompletePanel"); }
  // Whether the touch controls are on.
  static bool ControlsOn() {
    return Find("ControlsCanvas").GetComponent<engine::Canvas>()->enabled();
  }

  // How the pedals and the steering are worked.
  enum class Driving {
    Route,    // the route driver follows the guide line
    Throttle, // the throttle is held whenever the pedals are there, nothing else
  };

  // Drives along the guide line until `done` (then lets go) or `seconds` pass; whether `done`
  // held.
  bool DriveUntil(const std::function<bool()>& done, double seconds) {
    bool reached = RunUntil(
        [&] {
          if (done()) return true;
          Steer(Driving::Route);
          return false;
        },
        seconds);
    Driver().Release();
    Frame();
    return reached;
  }

  // Plays the loaded level as a player would: starts from the objective panel, drives whenever
  // the pedals are there and shoots once the tank stands at its spot. Whether the complete
  // panel opened within `seconds`.
  bool PlayThrough(double seconds, Driving driving = Driving::Route) {
    return PlayUntil([&] { return Showing(completePanel_, "LevelCompletePanel"); }, seconds,
                     driving);
  }

  // Plays as PlayThrough does until `done`; whether it came within `seconds`.
  bool PlayUntil(const std::function<bool()>& until, double seconds,
                 Driving driving = Driving::Route) {
    bool shot = false;
    bool done = RunUntil(
        [&] {
          if (until()) return true;
          if (Showing(objectivePanel_, "ObjectivePanel") && !Script().busy())
            Script().Tap("ObjectiveStart");
          if (Showing(shoot_, "Shoot") && !shot && !Script().busy()) {
            Script().Tap("Shoot");
            shot = true;
          }
          Steer(driving);
          return false;
        },
        seconds);
    Driver().Release();
    return done;
  }

  // The guide line's corners as drawn, from the vehicle to its goal.
  static std::vector<engine::Vector3> GuideLine() {
    std::vector<engine::Vector3> corners;
    if (!PathDrawer::instance) return corners;
    engine::Ref<engine::LineRenderer> line =
        PathDrawer::instance->GetComponent<engine::LineRenderer>();
    for (int i = 0; line && i < line->positionCount(); ++i)
      corners.push_back(line->GetPosition(i));
    return corners;
  }

  RouteDriver& Driver() {
    if (!driver_)
      driver_.emplace(Script(), RouteDriver::Controls{Centre("Throttle"), Centre("Reverse"),
                                                      Centre("Right"), Centre("Left")});
    return *driver_;
  }

  static engine::Vector2 Centre(const char* name) {
    return Find(name).GetComponent<engine::RectTransform>()->ScreenRect().center();
  }

  std::vector<std::string> adverts;             // the facade calls, in order
  std::vector<LevelServices::Action> rewards;   // the reward actions of the rewarded calls
  std::vector<std::vector<std::string>> events; // the "GameData" analytics events, in order
  int careerLevelsToPlay = LevelServices::kDefaultLevelsToPlay; // the remote settings
  int snowLevelsToPlay = LevelServices::kDefaultLevelsToPlay;
  bool particles = true; // the device profile's particle switch

private:
  // One frame's pedals and steering, when the vehicle is there and its pedals are shown.
  void Steer(Driving driving) {
    CarController* vehicle = Vehicle();
    if (!vehicle || !PedalsShown()) return Driver().Release();
    if (driving == Driving::Route) return Driver().Drive(*vehicle, GuideLine(), kFrame);
    Driver().HoldThrottle();
  }

  // Whether the pedals and the steering are on screen: the controls canvas on, their panel shown.
  bool PedalsShown() {
    if (!controls_) controls_ = Find("ControlsCanvas").GetComponent<engine::Canvas>();
    return controls_->enabled() && Showing(controlsPanel_, "ControlsPanel");
  }
  // Whether the object of that name is shown, found once into `object`.
  static bool Showing(engine::Ref<engine::GameObject>& object, const char* name) {
    if (!object) object = FindAny(name);
    return object && object->activeInHierarchy();
  }

  std::optional<RouteDriver> driver_;
  // Looked up once a scene: a name search every frame costs more than the frame itself.
  engine::Ref<engine::Canvas> controls_;
  engine::Ref<engine::GameObject> controlsPanel_, objectivePanel_, shoot_, completePanel_;
};

#pragma once
// The real "GamePlay" scene from assets/, played headless by scripted touches: the progress
// record picks the mode and level, the advert facade is a recorder, and the run-long input
// record starts at zero.
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/foundation/GameData.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/LevelServices.hpp"
#include "game/levels/RegisterLevelTypes.hpp"
#include "game/levels/UIManager.hpp"
#include "game/vehicles/MobileControls.hpp"
#include "tests/support/TestWorld.hpp"

#include <functional>
#include <string>
#include <vector>

class GamePlaySceneWorld : public TestWorld {
public:
  GamePlaySceneWorld() {
    RegisterGameplayTypes();
    engine::Prefs::Reset();
    GameData::ResetForTests();
    MobileControls::MobileControls::mobileInputs = {};
    LevelServices::Install({
        .ShowBanner = [this] { adverts.push_back("ShowBanner"); },
        .HideBanner = [this] { adverts.push_back("HideBanner"); },
        .ShowMREC = [this] { adverts.push_back("ShowMREC"); },
        .HideMREC = [this] { adverts.push_back("HideMREC"); },
        .ShowInterstitial =
            [this](const std::string& p) { adverts.push_back("Interstitial " + p); },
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

  // Frames until `done` holds or `seconds` have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < seconds / kFrame; ++frame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  static GamePlayHandler& Handler() { return *GamePlayHandler::Instance(); }
  static UIManager& Screens() { return *UIManager::Instance(); }
  static LevelProperties& Level() { return *Handler().CurrentLevel; }
  static CarController* Vehicle() { return Handler().ActiveVehicle(); }
  static engine::GameObject& Find(const std::string& name) {
    return *engine::GameObject::Find(name);
  }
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

  // Holds the throttle until `done` (then lets go) or `seconds` pass; whether `done` held.
  bool DriveUntil(const std::function<bool()>& done, double seconds) {
    Script().TouchDown(0, Centre("Throttle"));
    bool reached = RunUntil(done, seconds);
    Script().TouchUp(0);
    Frame();
    return reached;
  }

  // Plays the loaded level as a player would: starts from the objective panel, holds the
  // throttle whenever the pedals are there (every goal of a job lies ahead of its vehicle or,
  // after a pickup, ahead of its turned vehicle) and shoots once the tank stands at its spot.
  // Whether the complete panel opened within `seconds`.
  bool PlayThrough(double seconds) {
    bool pressed = false;
    bool shot = false;
    bool done = RunUntil(
        [&] {
          if (CompletePanelOpen()) return true;
          if (Shown("ObjectivePanel") && !Script().busy()) Script().Tap("ObjectiveStart");
          if (Shown("Shoot") && !shot && !Script().busy()) {
            Script().Tap("Shoot");
            shot = true;
          }
          bool drive = ControlsOn() && Shown("ControlsPanel");
          if (drive != pressed) {
            if (drive)
              Script().TouchDown(0, Centre("Throttle"));
            else
              Script().TouchUp(0);
            pressed = drive;
          }
          return false;
        },
        seconds);
    if (pressed) Script().TouchUp(0);
    return done;
  }

  static engine::Vector2 Centre(const char* name) {
    return Find(name).GetComponent<engine::RectTransform>()->ScreenRect().center();
  }

  std::vector<std::string> adverts; // the facade calls, in order
  bool particles = true;            // the device profile's particle switch
};

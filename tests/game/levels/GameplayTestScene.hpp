#pragma once
// A gameplay test scene as scene data: ground, the touch controls, the chase camera rig held by
// the gameplay controller, the in-game screens with their fade, the audio service and, on request,
// a navigation mesh with the guide line; plus the vehicle templates that jobs would spawn.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quat.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/levels/RegisterLevelTypes.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/MobileControls.hpp"
#include "tests/support/TestWorld.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <string>
#include <string_view>
#include <vector>

struct GameplaySceneOptions {
  bool controller = true;             // the gameplay controller holding the chase camera
  bool guide = false;                 // a navigation mesh of the ground and the guide line
  float groundSize = 400;             // metres, square
  std::vector<std::string> objects{}; // more objects of the scene, as JSON
};

namespace gameplay_scene {

inline std::string Control(int id, const char* name, const char* type, float x, float y,
                           float width = 150, float height = 150) {
  return fmt::format(R"({{"id": {}, "name": "{}", "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}}}},
      {{"type": "Image"}}, {{"type": "{}"}}]}})",
                     id, name, x, y, width, height, type);
}

// Pedals and steering on a panel, the shoot button beside it, the orbit field in the middle.
inline std::string ControlsCanvas() {
  return fmt::format(
      R"({{"id": 100, "name": "ControlsCanvas", "components": [{{"type": "Canvas"}},
      {{"type": "MobileControls.MobileControls", "fields": {{"throttleInput": {{"ref": 110}},
        "reverseInput": {{"ref": 111}}, "rightAxis": {{"ref": 112}}, "leftAxis": {{"ref": 113}},
        "tankShoot": {{"ref": 114}}}}}}],
     "children": [{}, {{"id": 101, "name": "ControlsPanel", "children": [{}, {}, {}, {}]}}, {}]}})",
      Control(115, "TouchField", "TouchField", 500, 300, 900, 600),
      Control(110, "Throttle", "MobileControls.TouchAxis", 1700, 50),
      Control(111, "Reverse", "MobileControls.TouchAxis", 1500, 50),
      Control(112, "Right", "MobileControls.TouchAxis", 250, 50),
      Control(113, "Left", "MobileControls.TouchAxis", 50, 50),
      Control(114, "Shoot", "MobileControls.TouchButton", 1700, 400));
}

inline constexpr const char* kCameraRig = R"({"id": 200, "name": "RccCam",
  "components": [{"type": "CarCamera", "fields": {"actualCamera": {"ref": 202}, "pivot": {"ref": 201}}}],
  "children": [{"id": 201, "name": "Pivot", "children": [
    {"id": 202, "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]}]})";

inline constexpr const char* kController = R"({"name": "GamePlayHandler",
  "components": [{"type": "GamePlayHandler", "fields": {"RccCam": {"ref": 200}}}]})";

// The fade covers linearly; the complete panel waits switched off.
inline constexpr const char* kScreens = R"({"name": "UIManager", "components": [
    {"type": "UIManager", "fields": {"ScreenFade": {"ref": 301}, "LevelCompletePanel": {"ref": 303},
      "CompleteCoinsText": {"ref": 304}}}]},
  {"id": 300, "name": "ScreenCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}],
   "children": [
    {"id": 301, "name": "ScreenFade", "components": [{"type": "ScreenFadeX", "fields": {
      "fadeAnim": [[0, 0, 1, 1], [1, 1, 1, 1]], "fadeImage": {"ref": 302}}}]},
    {"id": 302, "name": "FadeImage", "active": false, "components": [{"type": "RectTransform"},
      {"type": "Image", "fields": {"raycastTarget": false}}]},
    {"id": 303, "name": "LevelCompletePanel", "active": false, "children": [
      {"id": 304, "name": "CompleteCoins", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

inline constexpr const char* kAudio = R"({"name": "AudioManager", "components": [
  {"type": "AudioManager", "fields": {"m_AudioData": [
    {"ClipName": 15, "Clips": ["Explosion"]}, {"ClipName": 5, "Clips": ["Complete"]}]}}]})";

inline std::string Ground(float size) {
  return fmt::format(R"({{"name": "Ground", "position": [0, -0.5, 0],
    "components": [{{"type": "BoxCollider", "fields": {{"size": [{}, 1, {}]}}}}]}})",
                     size, size);
}

inline constexpr const char* kGuide =
    R"({"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
  {"name": "PathDrawer", "components": [{"type": "LineRenderer"}, {"type": "PathDrawer"}]})";

inline std::string Wheel(int id, const char* name, float x, float z, bool front) {
  return fmt::format(R"({{"id": {}, "name": "{}", "position": [{}, 0, {}], "components": [
      {{"type": "WheelCollider", "fields": {{"radius": 0.35, "suspensionDistance": 0.2}}}},
      {{"type": "CarWheels", "fields": {{"wheelCollider": {{"ref": {}}}, "canPower": {},
        "canSteer": {}, "canBrake": true}}}}]}})",
                     id, name, x, z, id, !front, front);
}

// A 1,500 kg jeep on four wheels, 2.7 m between the axles, driven at the rear, steered at the
// front; at rest on its springs its origin stands 0.45 m above the ground. Extra components of
// its root (a track scroller, a gun) come as JSON.
inline std::string Jeep(const std::string& name, const std::string& extraComponents = "") {
  return fmt::format(
      R"({{"object": {{"id": 1, "name": "{}", "tag": "Vehicle", "components": [
    {{"type": "Rigidbody", "fields": {{"mass": 1500}}}},
    {{"type": "BoxCollider", "fields": {{"size": [1.8, 0.6, 4.2], "center": [0, 0.2, 0]}}}},
    {{"type": "DeltaPosition", "fields": {{"Speed": 1}}}},
    {{"type": "CarController", "fields": {{"CamSettings": {{"template": "Presets/JeepCamera"}},
      "COM": {{"ref": 2}}, "engineRunning": true,
      "WheelModels": [{{"ref": 20}}, {{"ref": 21}}, {{"ref": 22}}, {{"ref": 23}}],
      "CarWheels": [{{"ref": 10}}, {{"ref": 11}}, {{"ref": 12}}, {{"ref": 13}}],
      "engineStartClip": "EngineStart", "engineClipHigh": "EngineHigh",
      "engineClipIdle": "EngineIdle", "brakeClip": "Brake", "reversingClip": "Reverse"}}}}{}],
   "children": [
    {{"id": 2, "name": "COM", "position": [0, -0.1, 0]}}, {}, {}, {}, {},
    {{"id": 20, "name": "ModelFL"}}, {{"id": 21, "name": "ModelFR"}},
    {{"id": 22, "name": "ModelRL"}}, {{"id": 23, "name": "ModelRR"}}]}}}})",
      name, extraComponents, Wheel(10, "WheelFL", -0.8f, 1.35f, true),
      Wheel(11, "WheelFR", 0.8f, 1.35f, true), Wheel(12, "WheelRL", -0.8f, -1.35f, false),
      Wheel(13, "WheelRR", 0.8f, -1.35f, false));
}

inline std::string Scene(const GameplaySceneOptions& options) {
  std::vector<std::string> objects = {
      R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]})",
      Ground(options.groundSize),
      ControlsCanvas(),
      kCameraRig,
      kScreens,
      kAudio};
  if (options.controller) objects.push_back(kController);
  objects.insert(objects.end(), options.objects.begin(), options.objects.end());
  if (options.guide) objects.push_back(kGuide); // baked once all the static geometry is there
  return fmt::format(R"({{"objects": [{}]}})", fmt::join(objects, ",\n"));
}

} // namespace gameplay_scene

// How many captured lines begin with `start` (a component's missing-reference warning).
inline long LinesStartingWith(const engine::CaptureLogSink& log, std::string_view start) {
  const auto lines = log.Lines();
  return std::ranges::count_if(
      lines, [&](const engine::LogLine& line) { return line.message.starts_with(start); });
}

// An engine with every type of the gameplay scene registered, the clips and templates the scene
// names, and the run-long input record back at zero.
class GameplayWorld : public TestWorld {
public:
  static constexpr float kRestHeight = 0.45f;

  GameplayWorld() {
    RegisterGameplayTypes();
    MobileControls::MobileControls::mobileInputs = {};
    auto& clips = engine::AudioClipLibrary::Current();
    for (const char* clip : {"EngineStart", "EngineHigh", "EngineIdle", "Brake", "Reverse"})
      clips.Add(engine::AudioClip::Create(clip, 64, 1, 64)); // one second
    // Long enough to count every explosion and completion sound of a test.
    for (const char* clip : {"Explosion", "Complete"})
      clips.Add(engine::AudioClip::Create(clip, 64 * 30, 1, 64));
    AddTemplate(
        "Presets/JeepCamera",
        R"({"object": {"name": "JeepCamera", "components": [{"type": "VehicleCameraPreset"}]}})");
    AddTemplate("Vehicles/Jeep", gameplay_scene::Jeep("Jeep"));
  }

  void AddTemplate(const std::string& path, const std::string& text) {
    engine().assets().AddTemplateText(path, text);
  }

  // Loads the scene and runs its first frame.
  void Load(const GameplaySceneOptions& options = {}) {
    scenes().SetBuildList({"GamePlay"});
    scenes().AddSceneText("GamePlay", gameplay_scene::Scene(options));
    engine::SceneManager::LoadScene("GamePlay");
    Frame();
  }

  // A copy of a vehicle template at a pose, as a job spawns it; it starts in the next frame.
  CarController& Spawn(const engine::Vector3& position = {0, kRestHeight, 0}, float yaw = 0,
                       const std::string& vehicle = "Vehicles/Jeep") {
    engine::Ref<engine::GameObject> original = engine().assets().LoadTemplate(vehicle);
    return *engine::Instantiate(*original, position, engine::Quat::Euler(0, yaw, 0))
                .GetComponent<CarController>();
  }

  // The driving the gameplay benchmarks measure: the guide line asked for the way from the car to
  // "ParkingPt", full throttle and right steer held for good, three seconds to get going.
  void DriveTowardsParking(CarController& car) {
    PathDrawer::instance->UpdatePathTransforms(car.transform(), Find("ParkingPt").transform());
    Script().Hold("Throttle", 1e9);
    Script().Hold("Right", 1e9);
    RunSeconds(3);
  }

  static engine::GameObject& Find(const char* name) { return *engine::GameObject::Find(name); }
  template <class T> static T& Find(const char* name) { return *Find(name).GetComponent<T>(); }
  // The centre of a control, where a finger presses it.
  static engine::Vector2 At(const char* name) {
    return Find<engine::RectTransform>(name).ScreenRect().center();
  }
  static engine::ScriptedInput& Script() { return engine::Input::Script(); }
};

#pragma once
#include "app/autopilot/RouteDriver.hpp"
#include "engine/core/Ref.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class LineRenderer;
class Transform;
} // namespace engine
class CarController;
class PathDrawer;

// Plays the running game as a person would, through its screens only: each frame it reads what
// the last frame left (the panels shown, where their buttons lie, the vehicle's pose, the guide
// line, the advert on screen) and queues scripted touches for the next. It accepts the policy,
// closes adverts, picks the next level of the tour (Career 1-5, Snow 1-5, then a free level in
// a yard vehicle; a run resumes where the stored progress stands) in the menu, starts it,
// drives it, shoots when the tank is in place and takes Next or Menu from the complete panel.
class Autopilot {
public:
  using Report = std::function<void(const std::string& line)>;

  struct Options {
    std::optional<int> levels; // stop after this many; the rest of the tour when unset
    std::uint32_t seed = 1;    // the yard vehicle and the consent choices
  };

  Autopilot(Options options, Report report);
  ~Autopilot();

  // Reads the screen the last frame left and queues the input for the next one, a frame of
  // `delta` seconds.
  void BeforeFrame(double delta);

  bool finished() const { return finished_; }
  bool succeeded() const { return finished_ && stuck_.empty(); }
  int levelsPlayed() const { return levelsPlayed_; }
  // Where the run got stuck; empty while it is not.
  const std::string& stuckAt() const { return stuck_; }

private:
  struct Goal;

  void Watch();
  bool CloseAdvert();
  bool RateOnce();
  void Splash();
  void Menu();
  void Yard();
  void StopWalking();
  void Level();
  void StartLevel();
  void Drive(bool on);
  const CarController* DrivenVehicle(const PathDrawer& guide);
  const engine::LineRenderer* GuideLine(PathDrawer& guide);
  std::optional<RouteDriver::Controls> LaidOutControls() const;
  void LevelComplete();
  void CheckStuck();
  void Finish(std::string stuck);

  // The shown object of that name, as GameObject::Find finds it, and a child by path under it.
  engine::GameObject* Named(std::string_view name) const;
  engine::GameObject* ChildOf(std::string_view parent, const std::string& child) const;
  // Taps a shown UI object at its laid-out centre once the last tap has settled.
  bool Tap(engine::GameObject* object);
  bool TapNamed(std::string_view name);
  bool TapOverlayButton(const std::string& text);
  bool Settled() const;
  const Goal& CurrentGoal();
  std::string Describe(const Goal& goal) const;
  std::string ShownPanels() const;
  // The run's own clock, from the frames it was given: it goes on while the game holds its
  // clocks (paused, or waiting for the internet).
  double Now() const;

  struct Found {
    engine::Ref<engine::GameObject> object;
    double searchAt = 0; // the run's time of the next search while nothing of that name is shown
  };

  Options options_;
  Report report_;
  // Looked up by the names as the calls give them, without making a string of each.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, Found, NameHash, std::equal_to<>> found_;
  std::optional<RouteDriver> driver_; // made for each level, from its controls' layout
  // What the guide line leads and draws with, kept while the guide stays on them: each lookup
  // walks every component of the vehicle.
  engine::Ref<engine::Transform> drivenFrom_;
  engine::Ref<CarController> driven_;
  engine::Ref<PathDrawer> guideSeen_;
  engine::Ref<engine::LineRenderer> guideLine_;
  std::unique_ptr<Goal> goal_;
  int tourIndex_ = -1; // into the tour; set at the first menu
  int levelsPlayed_ = 0;
  bool finished_ = false;
  std::string stuck_;
  std::string scene_;
  int sceneHandle_ = 0;
  double clock_ = 0;
  double lastTap_ = -1e9;
  double lastProgress_ = 0;
  bool levelStarted_ = false;
  bool completeSeen_ = false;
  int failures_ = 0;
  int jobIndex_ = -1;
  int consentStatus_ = -1;
  int consentForms_ = 0;
  std::uint64_t maxSerial_ = 0;
  std::uint64_t admobSerial_ = 0;
  double lastDrive_ = 0;
  bool walking_ = false;
  bool rated_ = false;
  double lastShot_ = -1e9;
};

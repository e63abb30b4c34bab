#include "app/autopilot/Autopilot.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Overlay.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/GameData.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "game/levels/LevelProperties.hpp"
#include "game/levels/PathDrawer.hpp"
#include "game/vehicles/CarController.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/consent/ConsentService.hpp"

#include <array>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace {

constexpr double kSettle = 0.6;       // seconds between taps, for panels to open and tween in
constexpr double kStuckSeconds = 300; // seconds without progress that ends the run
constexpr double kShotWait = 8;       // seconds a shot is given to end the level
constexpr int kMaxRetries = 3;        // failed attempts at one level before giving up
constexpr float kJoystickReach = 100; // pixels of the walking stick's travel
constexpr int kFirstDriveFinger = 8;  // four fingers of their own, clear of scripted taps
constexpr int kStickFinger = 12;
constexpr double kLookAgain = 0.25; // seconds between searches for a name with nothing shown

engine::ScriptedInput& Script() { return engine::Input::Script(); }

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

std::optional<engine::Vector2> CentreOf(const engine::GameObject& object) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

} // namespace

struct Autopilot::Goal {
  GameModes mode = GameModes::Career;
  int level = 1; // counted from 1; the free level is whichever the yard vehicle drives
};

namespace {

constexpr int kLevelsPerMode = 5;
constexpr int kTourLength = 2 * kLevelsPerMode + 1;

// The tour's stops in order: Career 1-5, Snow 1-5, a free level.
std::pair<GameModes, int> TourStop(int index) {
  index %= kTourLength;
  if (index < kLevelsPerMode) return {GameModes::Career, index + 1};
  if (index < 2 * kLevelsPerMode) return {GameModes::Snow, index - kLevelsPerMode + 1};
  return {GameModes::Free, 1};
}

bool Completed(GameModes mode, int level) {
  const ModesData* data = GameData::Instance().GetMode(mode);
  return data && level <= static_cast<int>(data->Levels.size()) &&
         data->Levels[level - 1].IsCompleted;
}

} // namespace

Autopilot::Autopilot(Options options, Report report)
    : options_(options), report_(std::move(report)), goal_(std::make_unique<Goal>()) {
  // A person closes an advert by its button; a person in the EEA answers the consent form.
  sdk::applovin::Service().SetCloseMode(sdk::applovin::CloseMode::OnClose);
  sdk::admob::Service().SetCloseMode(sdk::admob::CloseMode::OnClose);
  sdk::consent::Service().SetInEea(true);
  sdk::consent::Service().SetPurposeConsents(options.seed % 2 ? "1111111111" : "1011111111");
}

Autopilot::~Autopilot() = default;

double Autopilot::Now() const { return clock_; }

// A search of every object for each of a dozen names each frame costs more than the frame: a
// shown object is kept while it stays shown, and a name with nothing shown is looked for again
// after kLookAgain, so a panel that opens is seen at most that much later.
engine::GameObject* Autopilot::Named(std::string_view name) const {
  auto entry = found_.find(name);
  if (entry == found_.end()) entry = found_.emplace(std::string(name), Found{}).first;
  Found& found = entry->second;
  if (found.object && found.object->activeInHierarchy()) return found.object.Get();
  if (!found.object && Now() < found.searchAt) return nullptr;
  found.object = engine::GameObject::Find(std::string(name));
  found.searchAt = Now() + kLookAgain;
  return found.object.Get();
}

// Under a shown parent, so the complete panel's Menu is not the pause panel's.
engine::GameObject* Autopilot::ChildOf(std::string_view parent, const std::string& child) const {
  engine::GameObject* panel = Named(parent);
  if (!Shown(panel)) return nullptr;
  engine::Transform* found = panel->transform().Find(child);
  return found && Shown(&found->gameObject()) ? &found->gameObject() : nullptr;
}

void Autopilot::BeforeFrame(double delta) {
  if (finished_) return;
  clock_ += delta;
  Watch();
  CheckStuck();
  if (finished_ || CloseAdvert()) return;
  if (Shown(Named("RetryBtn"))) { // the no-internet popup: try again now and then
    TapNamed("RetryBtn");
    return;
  }
  if (RateOnce()) return;
  if (scene_ == "Splash") Splash();
  if (scene_ == "MainMenu") Menu();
  if (scene_ == "FreeModeSelction") Yard();
  if (scene_ == "GamePlay" || scene_ == "FreeMode") Level();
}

// The events a person watching would notice.
void Autopilot::Watch() {
  const engine::SceneInfo scene = engine::SceneManager::GetActiveScene();
  if (scene.handle != sceneHandle_) { // a reload of the same scene counts too
    sceneHandle_ = scene.handle;
    scene_ = scene.name;
    lastProgress_ = Now();
    levelStarted_ = false;
    completeSeen_ = false;
    jobIndex_ = -1;
    if (driver_) driver_->Release();
    driver_.reset(); // the touch controls went with the scene
    StopWalking();
    report_(fmt::format("scene loaded: {}", scene_));
  }
  if (const int forms = sdk::consent::Service().FormsShown(); forms != consentForms_) {
    consentForms_ = forms;
    report_("consent form shown");
  }
  const int consent = static_cast<int>(sdk::consent::Service().GetConsentStatus());
  if (consent != consentStatus_) {
    consentStatus_ = consent;
    report_(fmt::format("consent: {}, adverts {}",
                        sdk::consent::ToString(sdk::consent::Service().GetConsentStatus()),
                        sdk::consent::Service().CanRequestAds() ? "allowed" : "not allowed"));
  }
  if (auto shown = sdk::applovin::Service().Shown(); shown && shown->serial != maxSerial_) {
    maxSerial_ = shown->serial;
    report_(fmt::format("advert shown: {} by {} at {:.2f} s",
                        sdk::applovin::ToString(shown->format), sdk::applovin::Service().Name(),
                        engine::Time::GameTime()));
  }
  if (auto shown = sdk::admob::Service().Shown(); shown && shown->serial != admobSerial_) {
    admobSerial_ = shown->serial;
    report_(fmt::format("advert shown: {} by {} at {:.2f} s", sdk::admob::ToString(shown->kind),
                        sdk::admob::Service().Name(), engine::Time::GameTime()));
  }
}

// An advert on screen is closed by its button once it offers one (a rewarded one counts down).
bool Autopilot::CloseAdvert() {
  if (!sdk::applovin::Service().Shown() && !sdk::admob::Service().Shown()) return false;
  Drive(false);
  TapOverlayButton("Close");
  return true;
}

// The star prompt over the results: one rating, then it goes by itself.
bool Autopilot::RateOnce() {
  engine::GameObject* star = Named(options_.seed % 2 ? "StarButton5" : "StarButton3");
  if (!Shown(star)) return false;
  if (!rated_ && Tap(star)) {
    rated_ = true;
    report_(fmt::format("rated {} stars", options_.seed % 2 ? 5 : 3));
  }
  return true;
}

void Autopilot::Splash() {
  if (TapNamed("AcceptBtn") || TapOverlayButton("Accept")) report_("policy accepted");
}

const Autopilot::Goal& Autopilot::CurrentGoal() {
  if (tourIndex_ < 0) {
    // Resume: the first stop the stored progress has not completed.
    tourIndex_ = 0;
    while (tourIndex_ < kTourLength - 1 &&
           Completed(TourStop(tourIndex_).first, TourStop(tourIndex_).second))
      ++tourIndex_;
  }
  std::tie(goal_->mode, goal_->level) = TourStop(tourIndex_);
  return *goal_;
}

std::string Autopilot::Describe(const Goal& goal) const {
  if (goal.mode == GameModes::Free) return "Free";
  return fmt::format("{} {}", goal.mode == GameModes::Career ? "Career" : "Snow", goal.level);
}

void Autopilot::Menu() {
  if (Shown(Named("LoadingPanel"))) return;
  if (TapNamed("UnlockModeButton")) return; // a locked mode opens by a rewarded advert
  if (TapNamed("MoreCoinsClose")) return;
  const Goal& goal = CurrentGoal();
  const bool modes = Shown(Named("ModesPanel"));
  if (goal.mode == GameModes::Free) {
    TapNamed(modes ? "ModeFree" : "FreeButton");
    return;
  }
  const std::string mode = goal.mode == GameModes::Career ? "Career" : "Snow";
  if (TapNamed(fmt::format("{}Lock{}", mode, goal.level))) return; // unlocked by an advert
  if (TapNamed(fmt::format("{}Level{}", mode, goal.level))) return;
  if (modes) {
    TapNamed("Mode" + mode);
    return;
  }
  TapNamed(mode + "Button");
}

// The yard: walks up to a parked vehicle by the stick, then takes whichever Drive button shows.
void Autopilot::Yard() {
  if (Shown(Named("LoadingPanel"))) return;
  if (Shown(Named("DriveButton")) || Shown(Named("DriveAdButton"))) {
    StopWalking();
    if (!TapNamed("DriveButton")) TapNamed("DriveAdButton");
    return;
  }
  engine::GameObject* player = Named("Player");
  engine::GameObject* parked = Named("ParkedVehicles");
  engine::GameObject* stick = Named("Joystick");
  if (!player || !parked || !stick || parked->transform().childCount() == 0) return;
  const auto centre = CentreOf(*stick);
  if (!centre) return;
  const int pick = static_cast<int>(options_.seed % parked->transform().childCount());
  engine::Vector3 to =
      parked->transform().GetChild(pick)->position() - player->transform().position();
  // The stick walks relative to the follow camera's heading.
  engine::Vector3 ahead{0, 0, 1};
  if (engine::GameObject* camera = Named("YardCamera")) ahead = camera->transform().forward();
  engine::Vector2 facing{ahead.x, ahead.z};
  if (glm::length(facing) < 1e-3f || glm::length(engine::Vector2{to.x, to.z}) < 1e-3f) return;
  facing = glm::normalize(facing);
  const engine::Vector2 flat = glm::normalize(engine::Vector2{to.x, to.z});
  const engine::Vector2 right{facing.y, -facing.x};
  const engine::Vector2 way =
      engine::Vector2{glm::dot(flat, right), glm::dot(flat, facing)} * kJoystickReach;
  if (!walking_) {
    Script().TouchDown(kStickFinger, *centre);
    walking_ = true;
    return;
  }
  Script().TouchMove(kStickFinger, *centre + way);
}

void Autopilot::Level() {
  if (Shown(Named("LevelCompletePanel"))) return LevelComplete();
  if (Shown(Named("LevelFailPanel"))) {
    Drive(false);
    if (!Settled()) return;
    if (++failures_ > kMaxRetries) return Finish("failed " + Describe(CurrentGoal()) + " again");
    report_(fmt::format("level failed: {}; retrying", Describe(CurrentGoal())));
    Tap(ChildOf("LevelFailPanel", "Retry"));
    return;
  }
  if (Shown(Named("PausePanel"))) {
    Drive(false);
    Tap(ChildOf("PausePanel", "Resume"));
    return;
  }
  if (Shown(Named("ObjectivePanel"))) {
    Drive(false);
    if (Tap(Named("ObjectiveStart"))) StartLevel();
    return;
  }
  if (GamePlayHandler* handler = GamePlayHandler::Instance(); handler && handler->CurrentLevel) {
    const int job = handler->CurrentLevel->JobIndex();
    if (jobIndex_ >= 0 && job != jobIndex_) {
      report_(fmt::format("job done: {} job {}", Describe(CurrentGoal()), jobIndex_ + 1));
      lastProgress_ = Now();
    }
    jobIndex_ = job;
  }
  if (Shown(Named("Shoot"))) {
    Drive(false);
    // One shot, then the fade to the results; a second shot would start the fade again.
    if (Now() - lastShot_ > kShotWait && TapNamed("Shoot")) lastShot_ = Now();
    return;
  }
  engine::GameObject* controls = Named("ControlsCanvas");
  const auto* canvas = controls ? controls->GetComponent<engine::Canvas>() : nullptr;
  const bool driving = canvas && canvas->enabled() && Shown(Named("ControlsPanel"));
  if (driving) StartLevel();
  Drive(driving);
}

// The level is under way from its objective's Start, or from the controls showing when it has none.
void Autopilot::StartLevel() {
  if (levelStarted_) return;
  levelStarted_ = true;
  lastProgress_ = Now();
  report_(fmt::format("level started: {}", Describe(CurrentGoal())));
}

void Autopilot::StopWalking() {
  if (walking_) Script().TouchUp(kStickFinger);
  walking_ = false;
}

// The route driver works the touch controls while they are up; otherwise every finger lets go.
void Autopilot::Drive(bool on) {
  const double dt = Now() - lastDrive_;
  lastDrive_ = Now();
  PathDrawer* guide = PathDrawer::instance.Get();
  const CarController* vehicle = on && guide ? DrivenVehicle(*guide) : nullptr;
  const engine::LineRenderer* line = guide ? GuideLine(*guide) : nullptr;
  if (!vehicle || !line) {
    if (driver_) driver_->Release();
    return;
  }
  if (!driver_) {
    const auto controls = LaidOutControls();
    if (!controls) return;
    driver_.emplace(Script(), *controls, kFirstDriveFinger);
  }
  driver_->Drive(*vehicle, line->positions(), dt);
}

const CarController* Autopilot::DrivenVehicle(const PathDrawer& guide) {
  if (!guide.thisPlayer) return nullptr;
  if (!driven_ || drivenFrom_ != guide.thisPlayer) {
    drivenFrom_ = guide.thisPlayer;
    driven_ = guide.thisPlayer->gameObject().GetComponent<CarController>();
  }
  return driven_.Get();
}

const engine::LineRenderer* Autopilot::GuideLine(PathDrawer& guide) {
  if (!guideLine_ || guideSeen_ != &guide) {
    guideSeen_ = &guide;
    guideLine_ = guide.gameObject().GetComponent<engine::LineRenderer>();
  }
  return guideLine_.Get();
}

std::optional<RouteDriver::Controls> Autopilot::LaidOutControls() const {
  std::array<engine::Vector2, 4> points;
  const std::array names{"Throttle", "Reverse", "Right", "Left"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const engine::GameObject* button = Named(names[i]);
    const auto centre = button ? CentreOf(*button) : std::nullopt;
    if (!centre) return std::nullopt;
    points[i] = *centre;
  }
  return RouteDriver::Controls{points[0], points[1], points[2], points[3]};
}

void Autopilot::LevelComplete() {
  Drive(false);
  if (!completeSeen_) {
    completeSeen_ = true;
    failures_ = 0;
    lastTap_ = Now(); // the panel tweens in before its buttons take a press
    ++levelsPlayed_;
    lastProgress_ = Now();
    const engine::GameObject* coins = Named("CompleteCoins");
    const auto* text = coins ? coins->GetComponent<engine::Text>() : nullptr;
    report_(fmt::format("level complete: {}, {} coins", Describe(CurrentGoal()),
                        text ? text->text : "?"));
    const bool more = !options_.levels || levelsPlayed_ < *options_.levels;
    const bool tourDone = !options_.levels && tourIndex_ == kTourLength - 1;
    ++tourIndex_;
    if (!more || tourDone) return Finish("");
  }
  const Goal& next = CurrentGoal();
  const bool following = next.mode == GameData::Instance().SelectedMode && next.level > 1;
  if (following && Tap(ChildOf("LevelCompletePanel", "Next"))) return;
  if (!following) Tap(ChildOf("LevelCompletePanel", "Menu"));
}

void Autopilot::CheckStuck() {
  if (finished_ || Now() - lastProgress_ < kStuckSeconds) return;
  const bool advert = sdk::applovin::Service().Shown() || sdk::admob::Service().Shown();
  Finish(fmt::format("stuck in {} on the way to {} for {:.0f} s; showing {}{}", scene_,
                     Describe(CurrentGoal()), kStuckSeconds, ShownPanels(),
                     advert ? ", an advert" : ""));
}

void Autopilot::Finish(std::string stuck) {
  Drive(false);
  finished_ = true;
  stuck_ = std::move(stuck);
}

std::string Autopilot::ShownPanels() const {
  static const std::array kPanels{"AcceptBtn",           "MainPanel",      "ModesPanel",
                                  "LoadingPanel",        "ObjectivePanel", "ControlsPanel",
                                  "LevelCompletePanel",  "LevelFailPanel", "PausePanel",
                                  "LoadingAdPopopPanel", "InternetPanel",  "DriveButton"};
  std::string shown;
  for (const char* panel : kPanels)
    if (Shown(Named(panel))) shown += (shown.empty() ? "" : ", ") + std::string(panel);
  return shown.empty() ? "no known panel" : shown;
}

bool Autopilot::Settled() const { return !Script().busy() && Now() - lastTap_ >= kSettle; }

bool Autopilot::Tap(engine::GameObject* object) {
  if (!Shown(object) || !Settled()) return false;
  const auto centre = CentreOf(*object);
  if (!centre) return false;
  Script().Tap(*centre);
  lastTap_ = Now();
  return true;
}

bool Autopilot::TapNamed(std::string_view name) { return Tap(Named(name)); }

// Overlay buttons are laid out from the top-left; touches count from the bottom-left.
bool Autopilot::TapOverlayButton(const std::string& text) {
  const engine::OverlayDraw* button = engine::Overlay::Current().FindLast(text);
  if (!button || button->kind != engine::OverlayDraw::Kind::Button || !Settled()) return false;
  const engine::Vector2 centre = button->rect.center();
  Script().Tap(engine::Vector2{centre.x, static_cast<float>(engine::Display::Height()) - centre.y});
  lastTap_ = Now();
  return true;
}

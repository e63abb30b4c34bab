#include "app/Player.hpp"

#include "app/autopilot/AutoplayRun.hpp"
#include "app/autopilot/ServiceFaults.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/window/Desktop.hpp"
#include "engine/window/FramePacer.hpp"
#include "game/frontend/RegisterFrontendTypes.hpp"
#include "game/levels/LevelServices.hpp"
#include "game/levels/RegisterLevelTypes.hpp"
#include "game/monetization/ads/AdPanelView.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/ads/RegisterMonetizationAdsTypes.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/analytics/RegisterMonetizationAnalyticsTypes.hpp"
#include "game/monetization/connectivity/RegisterMonetizationConnectivityTypes.hpp"
#include "game/monetization/consent/DefaultPreferences.hpp"
#include "game/monetization/consent/RegisterMonetizationConsentTypes.hpp"
#include "game/monetization/rating/LevelRatingPrompt.hpp"
#include "game/monetization/rating/RegisterMonetizationRatingTypes.hpp"
#include "game/monetization/services/MobileToastView.hpp"
#include "game/monetization/services/RegisterMonetizationServicesTypes.hpp"
#include "game/monetization/services/SdkMainThreadPump.hpp"
#include "game/monetization/services/ServicesOnGameClock.hpp"
#include "game/monetization/startup/RegisterMonetizationStartupTypes.hpp"
#include "game/performance/PerformanceSettings.hpp"
#include "game/performance/RegisterPerformanceTypes.hpp"
#include "sdk/DataFolder.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <memory>
#include <thread>

namespace {

std::atomic<bool> stopRequested{false};

void OnStopSignal(int) { stopRequested = true; }

// The levels (and the front end through them) reach the run's advert facade, analytics, remote
// settings, rating prompt and the device profile through their own interface. A run without the
// facade says so and goes on.
AdsManager* LevelFacade(const char* call) {
  AdsManager* facade = AdsManager::Instance().Get();
  if (!facade) engine::Log::Warning(fmt::format("no AdsManager in this run; {} skipped", call));
  return facade;
}

void LinkLevelAdverts() {
  auto ads = [](void (AdsManager::*call)(), const char* name) {
    return [call, name] {
      if (AdsManager* facade = LevelFacade(name)) (facade->*call)();
    };
  };
  LevelServices::Install({
      .ShowBanner = ads(&AdsManager::ShowBanner, "ShowBanner"),
      .HideBanner = ads(&AdsManager::HideBanner, "HideBanner"),
      .DestroyBanner = ads(&AdsManager::DestroyBanner, "DestroyBanner"),
      .ShowMREC = ads(&AdsManager::ShowMREC, "ShowMREC"),
      .HideMREC = ads(&AdsManager::HideMREC, "HideMREC"),
      .ShowInterstitial =
          [](const std::string& placement) {
            if (AdsManager* facade = LevelFacade("ShowInterstitial"))
              facade->ShowInterstitial(placement);
          },
      .ShowRewarded =
          [](LevelServices::Action reward, const std::string& placement) {
            if (AdsManager* facade = LevelFacade("ShowRewarded"))
              facade->ShowRewarded(std::move(reward), placement);
          },
      .ReportGameData =
          [](const std::vector<std::string>& data) {
            AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, data);
          },
      .CareerLevelsToPlay = [] { return AdsManager::RemoteSettings().CareerLevelsToPlay; },
      .SnowLevelsToPlay = [] { return AdsManager::RemoteSettings().SnowLevelsToPlay; },
      .ShowRatingPrompt = ShowLevelRatingPrompt,
      .SpawnParticles = [] { return PerformanceSettings::CurrentProfile.SpawnParticles; },
  });
}

void RegisterTypes() {
  RegisterGameplayTypes();
  RegisterMonetizationServicesTypes();
  RegisterMonetizationAnalyticsTypes();
  RegisterMonetizationAdsTypes();
  RegisterMonetizationConnectivityTypes();
  RegisterMonetizationConsentTypes();
  RegisterMonetizationStartupTypes();
  RegisterMonetizationRatingTypes();
  RegisterPerformanceTypes();
  RegisterFrontendTypes();
  LinkLevelAdverts();
}

// Headless runs use a simulated clock that advances one frame per step, so a scripted run is
// faster than real time and gives the same result on every machine.
class SimulatedClock : public engine::Clock {
public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

private:
  double now_ = 0;
};

// The desktop window when the run asks for one and a display is there; a run that cannot have
// one goes on headless, and says so.
std::unique_ptr<engine::Desktop> OpenDesktop(const PlayerOptions& options) {
  if (options.headless) return nullptr;
  engine::Window::Options window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  std::string error;
  auto desktop = engine::Desktop::Open(window, error);
  if (!desktop) engine::Log::Warning(fmt::format("convoy: running headless: {}", error));
  return desktop;
}

// Why the screenshot could not be written; empty when it was.
std::string SaveScreenshot(engine::Desktop& desktop, const std::filesystem::path& file) {
  std::string error;
  if (!desktop.SaveFrame(file, error)) return error.empty() ? "cannot write it" : error;
  engine::Log::Info(fmt::format("convoy: screenshot {}", file.string()));
  return "";
}

// A windowed run without a frame limit keeps to the target frame rate in real time.
double PaceFrame(engine::FramePacer& pacer) {
  const int fps = engine::Application::targetFrameRate();
  auto now = [] { return engine::SystemClock().Now(); };
  std::this_thread::sleep_for(std::chrono::duration<double>(pacer.Wait(now(), fps)));
  double delta = pacer.Start(now());
  return delta > 0 ? delta : engine::FramePacer::FrameTime(fps);
}

} // namespace

int RunPlayer(const PlayerOptions& options) {
  if (options.dataDir) engine::DataFolder::Set(*options.dataDir);
  engine::Prefs::OpenInDataFolder();
  auto logFile =
      std::make_shared<engine::FileLogSink>((engine::DataFolder::Path() / "player.log").string());
  if (logFile->IsOpen()) engine::Log::AddSink(logFile);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  sdk::SetDataFolder(engine::DataFolder::Path());
  DefaultPreferences::ConnectConsentService();
  ServiceFaults::Apply(options.faults, options.assetsDir);

  auto clock = std::make_shared<SimulatedClock>();
  engine::Engine engine(engine::Engine::Options{options.assetsDir, clock});
  RegisterTypes();
  // The UI sizes images by their sprites, which the render layer owns.
  engine::UiSystem::Current().SetSpriteSizeSource(
      [](const std::string& name) -> std::optional<engine::Vector2> {
        auto sprite = engine::Sprite::Load(name);
        return sprite ? std::optional(sprite->size()) : std::nullopt;
      });
  // Service notices that must reach the game on the main thread are delivered once per frame.
  engine.Module<SdkMainThreadPump>();
  for (const auto& change : options.network)
    engine.Module<engine::ReachabilitySchedule>().Add(change);
  engine.applicationPaused.Connect([](bool paused) {
    if (paused) engine::Prefs::Save();
  });
  std::unique_ptr<AutoplayRun> autoplay;
  if (options.autoplay) autoplay = std::make_unique<AutoplayRun>(*options.autoplay);
  // A scene change is a decision point of the game (a level done, a mode picked): the store
  // reaches the disk there, so a crash loses no more than the scene being played.
  engine::SceneManager::activeSceneChanged().Connect(
      [told = options.autoplay.has_value()](auto, auto) {
        const bool saved = engine::Prefs::Save();
        if (told) AutoplayRun::Say(saved ? "progress saved" : "progress NOT saved");
      });

  if (engine.scenes().BuildList().empty()) {
    engine::Log::Error(fmt::format("No scenes to run: {} has no build list",
                                   (options.assetsDir / "build.json").string()));
    return 1;
  }
  auto desktop = OpenDesktop(options);
  if (options.screenshot && !desktop) {
    engine::Log::Error("convoy: a screenshot needs a window");
    return 1;
  }
  // A run with a frame limit, and a headless autoplay, is a script: the services answer on its
  // clock, not the machine's.
  if (options.frames || (autoplay && !desktop)) ServicesOnGameClock::Install(engine);
  engine::FramePacer pacer;
  MobileToastView::Create();
  AdPanelView::Create();
  engine::SceneManager::LoadScene(0);

  const double frameTime = 1.0 / options.frameRate;
  long long frame = 0;
  std::string screenshotError;
  // A run with a frame limit goes as fast as it can; an open-ended run keeps to real time so it
  // does not spin a core while it waits to be stopped.
  auto nextFrame = std::chrono::steady_clock::now();
  while (!engine.quitRequested() && !stopRequested &&
         (!options.frames || frame < *options.frames) && !(autoplay && autoplay->finished())) {
    if (desktop) {
      desktop->PollEvents();
      // In the background, as a phone keeps an app there: no frame, no game time.
      if (desktop->inBackground()) {
        pacer.Restart();
        desktop->WaitForEvents(100);
        continue;
      }
    }
    double delta = desktop && !options.frames ? PaceFrame(pacer) : frameTime;
    if (autoplay) autoplay->BeforeFrame(delta);
    clock->Advance(delta);
    engine.Step(delta);
    ++frame;
    if (desktop) {
      if (options.screenshot && options.frames && frame == *options.frames)
        screenshotError = SaveScreenshot(*desktop, *options.screenshot);
      desktop->Show();
      continue;
    }
    if (options.frames || autoplay) continue;
    nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameTime));
    std::this_thread::sleep_until(nextFrame);
  }
  engine.ApplicationQuit();
  bool saved = engine::Prefs::Save();
  // The run's summary, and a screenshot asked for and not written, are told whatever the kit's
  // log switch says.
  engine::Log::SetEnabled(true);
  if (!screenshotError.empty())
    engine::Log::Error(fmt::format("convoy: no screenshot: {}", screenshotError));
  engine::Log::Info(fmt::format("convoy: {} frames, scene '{}', settings {}", frame,
                                engine::SceneManager::GetActiveScene().name,
                                saved ? "saved" : "NOT saved"));
  engine::Log::RemoveSink(logFile);
  if (autoplay)
    return autoplay->Close(engine::Time::GameTime(), stopRequested) || !saved ||
           !screenshotError.empty();
  return saved && screenshotError.empty() ? 0 : 1;
}

/*
 * Simulates the advert service: public calls record themselves, change state_ under mutex_, and
 * leave the outcome to tasks on the service thread, which raise the events. Loads and shows take
 * their outcome from the script under a per-unit key. Generations tie a delayed answer or expiry
 * to the load or view it belongs to, and serials do the same for the advert on screen, so late
 * tasks for something replaced do nothing. Events are raised after mutex_ is released, so a
 * handler can call back into the service.
 */
#include "sdk/applovin/MaxSdk.hpp"

#include "engine/core/Log.hpp"
#include "sdk/applovin/Masked.hpp"

#include <array>
#include <fmt/format.h>

namespace sdk::applovin {
namespace {

using nlohmann::ordered_json;

constexpr const char* DefaultNetwork = "AppLovin";
const Reward GrantedReward{"Reward", 1};

// The cast drops any fraction smaller than one clock tick, so 1.5 becomes one and a half seconds
// in ticks of the steady clock.
MaxSdkService::Duration Seconds(double seconds) {
  return std::chrono::duration_cast<MaxSdkService::Duration>(
      std::chrono::duration<double>(seconds));
}

// The format's numeric value is the index, so the table must keep the order of AdFormat. A format
// past the fifth entry makes at() throw std::out_of_range.
double DefaultRevenue(AdFormat format) {
  static constexpr std::array revenues{0.0002, 0.0005, 0.012, 0.025, 0.008};
  return revenues.at(static_cast<size_t>(format));
}

// The prefixes keep the load and show outcomes of one unit apart in the script.
std::string LoadScript(const std::string& adUnitId) { return "Load:" + adUnitId; }
std::string ShowScript(const std::string& adUnitId) { return "Show:" + adUnitId; }

ordered_json UnitArgs(const std::string& adUnitId) { return {{"adUnitId", Masked(adUnitId)}}; }

ordered_json OptionalText(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json(nullptr);
}

std::string Describe(AdFormat format, const std::string& adUnitId) {
  return fmt::format("{} {}", ToString(format), Masked(adUnitId));
}

} // namespace

MaxSdkService::MaxSdkService() : SimulatedService("applovin") {}

// The tasks on the thread use events_ and state_, which are destroyed before the base class, so
// the thread is stopped first.
MaxSdkService::~MaxSdkService() { Thread().Stop(); }

void MaxSdkService::Reset() {
  SimulatedService::Reset();
  events_.Clear();
  std::lock_guard lock(mutex_);
  // Replacing the whole struct also forgets views, loaded adverts, unit settings, the advert on
  // screen and the start itself, so InitializeSdk can start the service again.
  state_ = State{};
}

// --- Start and privacy -------------------------------------------------------------------------

void MaxSdkService::SetTestDeviceAdvertisingIds(const std::vector<std::string>& advertisingIds) {
  Record("SetTestDeviceAdvertisingIds", {{"advertisingIds", advertisingIds}});
  std::lock_guard lock(mutex_);
  state_.testDevices = advertisingIds;
}

void MaxSdkService::SetVerboseLogging(bool enabled) {
  Record("SetVerboseLogging", {{"enabled", enabled}});
  std::lock_guard lock(mutex_);
  state_.verbose = enabled;
}

void MaxSdkService::SetIsAgeRestrictedUser(bool restricted) {
  SetFlag("SetIsAgeRestrictedUser", &State::ageRestricted, restricted);
}

void MaxSdkService::SetHasUserConsent(bool consent) {
  SetFlag("SetHasUserConsent", &State::userConsent, consent);
}

void MaxSdkService::SetDoNotSell(bool doNotSell) {
  SetFlag("SetDoNotSell", &State::doNotSell, doNotSell);
}

// The member pointer picks which privacy flag to write. The flags are optionals, so a value the
// game never set stays distinct from an explicit false.
void MaxSdkService::SetFlag(const char* call, std::optional<bool> State::*flag, bool value) {
  Record(call, {{"value", value}});
  std::lock_guard lock(mutex_);
  state_.*flag = value;
}

void MaxSdkService::SetSdkKey(const std::string& sdkKey) {
  Record("SetSdkKey", {{"sdkKey", Masked(sdkKey)}});
  {
    std::lock_guard lock(mutex_);
    // Only the presence of a key is kept, not its text. An empty key counts as none and undoes an
    // earlier one.
    state_.hasSdkKey = !sdkKey.empty();
  }
  // Called after the block above has ended because Verbose locks mutex_ itself.
  Verbose("SDK key " + Masked(sdkKey));
}

void MaxSdkService::InitializeSdk(const std::vector<std::string>& adUnitIds) {
  auto masked = ordered_json::array();
  for (const auto& id : adUnitIds)
    masked.push_back(Masked(id));
  Record("InitializeSdk", {{"adUnitIds", std::move(masked)}});
  bool hasKey;
  {
    std::lock_guard lock(mutex_);
    // A repeated call is recorded but gets no answer. The mark stays set even if the start fails,
    // so only Reset allows another attempt.
    if (state_.initializeCalled) return;
    state_.initializeCalled = true;
    // Read now and handed to the answer: a key set between this call and its answer does not count
    // for the start.
    hasKey = state_.hasSdkKey;
  }
  Verbose(fmt::format("initialising with {} ad units", adUnitIds.size()));
  Answer("InitializeSdk", [this, hasKey](const Outcome& outcome) { Started(outcome, hasKey); });
}

void MaxSdkService::Started(const Outcome& outcome, bool hasKey) {
  // Both are needed: a successful script outcome without a key still leaves the service stopped.
  const bool started = outcome.IsSuccess() && hasKey;
  {
    std::lock_guard lock(mutex_);
    state_.initialized = started;
  }
  if (!hasKey) engine::Log::Warning("AppLovin MAX: no SDK key was set; the service does not start");
  Verbose(started ? "started" : "failed to start: " + outcome.message);
  // Raised for a failed start too, with false in the configuration. The initialized flag is
  // already stored, so a handler can begin loading at once.
  events_.OnSdkInitialized.Raise(SdkConfiguration{started});
}

// Takes mutex_ through IsInitialized, so callers release it first. Both paths deliver the answer
// later, never inside the caller's own call.
void MaxSdkService::StartLoad(const std::string& adUnitId, LoadAnswer answer) {
  if (!IsInitialized()) {
    // The script is not consulted here, so an outcome queued for the unit is still there for the
    // first load after the start.
    Thread().Post([answer = std::move(answer)] {
      answer(Outcome::Error(ErrorCode::NotInitialized, "The SDK is not initialised"));
    });
    return;
  }
  Answer(LoadScript(adUnitId), std::move(answer));
}

void MaxSdkService::Verbose(const std::string& line) const {
  bool verbose;
  {
    std::lock_guard lock(mutex_);
    verbose = state_.verbose;
  }
  // The flag was copied under the lock so that the logging itself runs without it.
  if (verbose) engine::Log::Info("AppLovin MAX: " + line);
}

// Reads state_ without locking, so the caller must hold mutex_. Settings, network names and
// placement are copied into the result, which can then be used after the lock is released.
AdInfo MaxSdkService::InfoOf(AdFormat format, const std::string& adUnitId,
                             const std::string& placement) const {
  const UnitSettings settings = SettingsOf(adUnitId);
  AdInfo info{.adUnitIdentifier = adUnitId,
              .adFormat = format,
              .networkName = DefaultNetwork,
              .placement = placement,
              .revenue = settings.revenue.value_or(DefaultRevenue(format)),
              .revenuePrecision = settings.precision};
  std::string network;
  if (auto ad = state_.fullscreen.find(adUnitId); ad != state_.fullscreen.end())
    network = ad->second.networkName;
  // Looked up second, so a view's network wins over that of a full-screen advert under the same
  // id. With "A" on the advert and "B" on the view the result is "B"; a view whose name is still
  // empty gives the default network.
  if (auto view = state_.views.find(adUnitId); view != state_.views.end())
    network = view->second.networkName;
  if (!network.empty()) info.networkName = network;
  return info;
}

// Needs mutex_ held, as do PlacementOnScreen and SettingsOf below.
bool MaxSdkService::IsOnScreen(const std::string& adUnitId) const {
  return state_.shown && state_.shown->adUnitId == adUnitId;
}

std::string MaxSdkService::PlacementOnScreen(const std::string& adUnitId) const {
  return IsOnScreen(adUnitId) ? state_.shown->placement : std::string();
}

MaxSdkService::UnitSettings MaxSdkService::SettingsOf(const std::string& adUnitId) const {
  // Searched with find so that asking about an unknown unit returns the defaults without adding an
  // entry.
  auto found = state_.settings.find(adUnitId);
  return found != state_.settings.end() ? found->second : UnitSettings{};
}

// --- Banners and MRECs -------------------------------------------------------------------------

void MaxSdkService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  CreateView("CreateBanner", AdFormat::Banner, adUnitId, position);
}

void MaxSdkService::CreateMRec(const std::string& adUnitId, BannerPosition position) {
  CreateView("CreateMRec", AdFormat::MRec, adUnitId, position);
}

void MaxSdkService::StartBannerAutoRefresh(const std::string& adUnitId) {
  ChangeView("StartBannerAutoRefresh", adUnitId, UnitArgs(adUnitId),
             [](AdViewState& view) { view.autoRefresh = true; });
}

void MaxSdkService::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) {
  auto args = UnitArgs(adUnitId);
  args["key"] = key;
  args["value"] = value;
  ChangeView("SetBannerExtraParameter", adUnitId, std::move(args),
             [&](AdViewState& view) { view.extraParameters[key] = value; });
}

void MaxSdkService::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  auto args = UnitArgs(adUnitId);
  args["color"] = {color.r, color.g, color.b, color.a};
  ChangeView("SetBannerBackgroundColor", adUnitId, std::move(args),
             [&](AdViewState& view) { view.backgroundColor = color; });
}

void MaxSdkService::SetBannerWidth(const std::string& adUnitId, float width) {
  auto args = UnitArgs(adUnitId);
  args["width"] = width;
  ChangeView("SetBannerWidth", adUnitId, std::move(args),
             [&](AdViewState& view) { view.width = width; });
}

void MaxSdkService::ShowBanner(const std::string& adUnitId) { ShowView("ShowBanner", adUnitId); }
void MaxSdkService::HideBanner(const std::string& adUnitId) { HideView("HideBanner", adUnitId); }
void MaxSdkService::DestroyBanner(const std::string& adUnitId) {
  DestroyView("DestroyBanner", adUnitId);
}
void MaxSdkService::ShowMRec(const std::string& adUnitId) { ShowView("ShowMRec", adUnitId); }
void MaxSdkService::HideMRec(const std::string& adUnitId) { HideView("HideMRec", adUnitId); }
void MaxSdkService::DestroyMRec(const std::string& adUnitId) {
  DestroyView("DestroyMRec", adUnitId);
}

// Makes the view and begins its first load at once. A view already held under the id is replaced
// along with its settings, visibility and network name.
void MaxSdkService::CreateView(const char* call, AdFormat format, const std::string& adUnitId,
                               BannerPosition position) {
  auto args = UnitArgs(adUnitId);
  args["position"] = ToString(position);
  Record(call, std::move(args));
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    ViewAd view;
    view.state.format = format;
    view.state.position = position;
    // The new number cuts off loads of the replaced view: if that one had 4 and this one gets 5,
    // an answer carrying 4 is dropped in ViewLoaded.
    view.generation = generation = ++state_.nextGeneration;
    state_.views[adUnitId] = std::move(view);
  }
  // Outside the lock, since StartLoad takes mutex_ to check the start.
  LoadView(adUnitId, generation);
}

void MaxSdkService::ShowView(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::optional<AdInfo> paid;
  {
    std::lock_guard lock(mutex_);
    auto found = state_.views.find(adUnitId);
    // Showing a unit that has no view is recorded and otherwise ignored.
    if (found == state_.views.end()) return;
    auto& view = found->second.state;
    // An impression: a loaded view comes on screen.
    if (!view.visible && view.loaded) paid = InfoOf(view.format, adUnitId, "");
    // Also set when nothing is loaded yet; ViewLoaded then pays once the load succeeds. Showing a
    // view that is already visible pays nothing.
    view.visible = true;
  }
  if (paid)
    Thread().Post([this, info = *paid] {
      ViewEvents(info.adFormat).OnAdRevenuePaid.Raise(info.adUnitIdentifier, info);
    });
}

void MaxSdkService::HideView(const char* call, const std::string& adUnitId) {
  ChangeView(call, adUnitId, UnitArgs(adUnitId), [](AdViewState& view) { view.visible = false; });
}

void MaxSdkService::DestroyView(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::lock_guard lock(mutex_);
  // A load still under way finds no entry when it answers and raises no event.
  state_.views.erase(adUnitId);
}

// Shared path of the view setters. The change runs before this returns, so the callers' lambdas
// may capture by reference, but it runs with mutex_ held and must not call anything that locks it.
void MaxSdkService::ChangeView(const char* call, const std::string& adUnitId,
                               nlohmann::ordered_json args,
                               const std::function<void(AdViewState&)>& change) {
  Record(call, std::move(args));
  std::lock_guard lock(mutex_);
  if (auto found = state_.views.find(adUnitId); found != state_.views.end())
    change(found->second.state);
}

// Loads again into the existing view. The generation stays the same, so the answer is accepted and
// earlier loads of that view remain valid too.
void MaxSdkService::Refresh(const std::string& adUnitId) {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    auto found = state_.views.find(adUnitId);
    if (found == state_.views.end()) return;
    generation = found->second.generation;
  }
  LoadView(adUnitId, generation);
}

void MaxSdkService::LoadView(const std::string& adUnitId, std::uint64_t generation) {
  StartLoad(adUnitId, [this, adUnitId, generation](const Outcome& outcome) {
    ViewLoaded(adUnitId, generation, outcome);
  });
}

void MaxSdkService::ViewLoaded(const std::string& adUnitId, std::uint64_t generation,
                               const Outcome& outcome) {
  AdInfo info;
  bool pays;
  {
    std::lock_guard lock(mutex_);
    auto found = state_.views.find(adUnitId);
    // A view destroyed (or made anew) since the load began hears nothing of it.
    if (found == state_.views.end() || found->second.generation != generation) return;
    auto& view = found->second;
    // A failed refresh marks the view as not loaded, even if an earlier load had succeeded, but
    // keeps the earlier network name.
    view.state.loaded = outcome.IsSuccess();
    if (outcome.IsSuccess()) view.networkName = outcome.value;
    // Decided together with the state change: a hidden view pays nothing now and pays when
    // ShowView brings it on screen.
    pays = view.state.loaded && view.state.visible;
    // Taken after the network name is stored, so the events name the network of this load.
    info = InfoOf(view.state.format, adUnitId, "");
  }
  auto& events = ViewEvents(info.adFormat);
  if (!outcome.IsSuccess()) {
    Verbose(fmt::format("{} failed to load: {}", Describe(info.adFormat, adUnitId), outcome.code));
    events.OnAdLoadFailed.Raise(adUnitId, ErrorInfo{outcome.code, outcome.message});
    return;
  }
  Verbose(Describe(info.adFormat, adUnitId) + " loaded");
  events.OnAdLoaded.Raise(adUnitId, info);
  // Follows the loaded event, and applies to each successful load of a visible view, so a refresh
  // pays again.
  if (pays) events.OnAdRevenuePaid.Raise(adUnitId, info);
}

// Any format other than MRec gets the banner events.
AdViewEvents& MaxSdkService::ViewEvents(AdFormat format) {
  return format == AdFormat::MRec ? events_.MRec : events_.Banner;
}

// --- Full-screen adverts -----------------------------------------------------------------------

void MaxSdkService::LoadInterstitial(const std::string& adUnitId) {
  Load("LoadInterstitial", AdFormat::Interstitial, adUnitId);
}
bool MaxSdkService::IsInterstitialReady(const std::string& adUnitId) {
  return IsReady("IsInterstitialReady", adUnitId);
}
void MaxSdkService::ShowInterstitial(const std::string& adUnitId,
                                     const std::optional<std::string>& placement,
                                     const std::optional<std::string>& customData) {
  Show("ShowInterstitial", AdFormat::Interstitial, adUnitId, placement, customData);
}
void MaxSdkService::LoadRewardedAd(const std::string& adUnitId) {
  Load("LoadRewardedAd", AdFormat::Rewarded, adUnitId);
}
bool MaxSdkService::IsRewardedAdReady(const std::string& adUnitId) {
  return IsReady("IsRewardedAdReady", adUnitId);
}
void MaxSdkService::ShowRewardedAd(const std::string& adUnitId,
                                   const std::optional<std::string>& placement,
                                   const std::optional<std::string>& customData) {
  Show("ShowRewardedAd", AdFormat::Rewarded, adUnitId, placement, customData);
}
void MaxSdkService::LoadAppOpenAd(const std::string& adUnitId) {
  Load("LoadAppOpenAd", AdFormat::AppOpen, adUnitId);
}
bool MaxSdkService::IsAppOpenAdReady(const std::string& adUnitId) {
  return IsReady("IsAppOpenAdReady", adUnitId);
}
void MaxSdkService::ShowAppOpenAd(const std::string& adUnitId,
                                  const std::optional<std::string>& placement,
                                  const std::optional<std::string>& customData) {
  Show("ShowAppOpenAd", AdFormat::AppOpen, adUnitId, placement, customData);
}

// Common start of the three full-screen loads. The format goes along with the answer only to pick
// the events; the loaded advert itself is stored by unit id.
void MaxSdkService::Load(const char* call, AdFormat format, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  StartLoad(adUnitId, [this, format, adUnitId](const Outcome& outcome) {
    Loaded(format, adUnitId, outcome);
  });
}

void MaxSdkService::Loaded(AdFormat format, const std::string& adUnitId, const Outcome& outcome) {
  auto& events = FullscreenEventsOf(format);
  // A failure leaves the stored entry alone, so an advert loaded earlier for the unit stays ready.
  if (!outcome.IsSuccess()) {
    Verbose(fmt::format("{} failed to load: {}", Describe(format, adUnitId), outcome.code));
    events.OnAdLoadFailed.Raise(adUnitId, ErrorInfo{outcome.code, outcome.message});
    return;
  }
  AdInfo info;
  std::optional<Duration> expiry;
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    auto& ad = state_.fullscreen[adUnitId];
    ad.ready = true;
    ad.networkName = outcome.value;
    // Marks this load as the newest. The expiry below carries the number, so when load 8 replaces
    // load 7, the timer of 7 no longer matches and cannot expire 8.
    ad.generation = generation = ++state_.nextGeneration;
    info = InfoOf(format, adUnitId, "");
    expiry = SettingsOf(adUnitId).expiry;
  }
  if (expiry)
    Thread().Post([this, adUnitId, generation] { ExpireLoad(adUnitId, generation); }, *expiry);
  Verbose(Describe(format, adUnitId) + " loaded");
  events.OnAdLoaded.Raise(adUnitId, info);
}

bool MaxSdkService::IsReady(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::lock_guard lock(mutex_);
  auto found = state_.fullscreen.find(adUnitId);
  // An advert stops being ready once a show takes it or it expires, though its entry stays in the
  // map.
  return found != state_.fullscreen.end() && found->second.ready;
}

// Takes the loaded advert on the caller's thread, then lets the script decide whether it displays.
// A refusal never reaches the script, so a queued show outcome is kept for a show that gets that
// far.
void MaxSdkService::Show(const char* call, AdFormat format, const std::string& adUnitId,
                         const std::optional<std::string>& placement,
                         const std::optional<std::string>& customData) {
  auto args = UnitArgs(adUnitId);
  args["placement"] = OptionalText(placement);
  args["customData"] = OptionalText(customData);
  Record(call, std::move(args));
  const std::string where = placement.value_or("");
  if (auto refusal = TakeForShow(adUnitId)) {
    // Posted so that a refusal reaches the game the same way as a scripted failure, as an event
    // after the call has returned.
    Thread().Post([this, format, adUnitId, where, error = *refusal] {
      FailDisplay(format, adUnitId, where, error);
    });
    return;
  }
  Answer(ShowScript(adUnitId), [this, format, adUnitId, where](const Outcome& outcome) {
    if (outcome.IsSuccess()) return Display(format, adUnitId, where);
    FailDisplay(format, adUnitId, where, ErrorInfo{outcome.code, outcome.message});
  });
}

// Tests and takes the advert under one lock, so two calls cannot both take the same load. Because
// it is taken before the script answers, a show that then fails has used it up as well.
std::optional<ErrorInfo> MaxSdkService::TakeForShow(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // Checked before readiness: a refusal for this reason leaves the unit's own advert ready for a
  // later try.
  if (state_.shown)
    return ErrorInfo{ErrorCode::AdAlreadyShowing, "Another full-screen ad is showing"};
  auto found = state_.fullscreen.find(adUnitId);
  if (found == state_.fullscreen.end() || !found->second.ready)
    return ErrorInfo{ErrorCode::AdNotReady, "The ad is not ready"};
  // A shown advert is used up: the next show needs a new load.
  found->second.ready = false;
  return std::nullopt;
}

// Puts the advert on screen and raises displayed, then revenue paid. With AtOnce it goes on to the
// reward, if granted, and to hidden; otherwise the advert stays in state_.shown until EndShow,
// RaiseHidden or Reset removes it.
void MaxSdkService::Display(AdFormat format, const std::string& adUnitId,
                            const std::string& placement) {
  ShownAd shown;
  AdInfo info;
  bool grants;
  Duration countdown;
  {
    std::lock_guard lock(mutex_);
    const UnitSettings settings = SettingsOf(adUnitId);
    shown.format = format;
    shown.adUnitId = adUnitId;
    shown.placement = placement;
    // The unit's own mode wins over the service-wide one. It is copied into the shown advert, so
    // changing the mode later does not affect an advert already on screen.
    shown.closeMode = settings.closeMode.value_or(state_.closeMode);
    // Only a rewarded advert that stays on screen counts down; with AtOnce the reward is paid
    // below without waiting.
    shown.rewardCountdownRunning =
        format == AdFormat::Rewarded && shown.closeMode != CloseMode::AtOnce;
    countdown = state_.rewardCountdown;
    // Uses the same countdown value as the timer posted below, so the displayed time and the
    // payment agree.
    shown.rewardAt = std::chrono::steady_clock::now() + countdown;
    shown.serial = ++state_.nextSerial;
    state_.shown = shown;
    grants = settings.grantsReward;
    info = InfoOf(format, adUnitId, placement);
  }
  auto& events = FullscreenEventsOf(format);
  Verbose(Describe(format, adUnitId) + " displayed");
  events.OnAdDisplayed.Raise(adUnitId, info);
  events.OnAdRevenuePaid.Raise(adUnitId, info);
  if (shown.closeMode != CloseMode::AtOnce) {
    // Also holds for CloseMode::Never, so such an advert still pays its reward although it does
    // not close.
    if (shown.rewardCountdownRunning)
      Thread().Post([this, serial = shown.serial] { EndCountdown(serial); }, countdown);
    return;
  }
  if (format == AdFormat::Rewarded && grants)
    events.OnAdReceivedReward.Raise(adUnitId, GrantedReward, info);
  // Passing the serial makes this harmless if a handler above has already ended the show.
  EndShow(shown.serial);
}

// Pays the reward when the countdown runs out with the advert still up. With a countdown of 5
// seconds and a close after 3, state_.shown is empty at 5 and no reward is paid.
void MaxSdkService::EndCountdown(std::uint64_t serial) {
  AdInfo info;
  bool grants;
  {
    std::lock_guard lock(mutex_);
    auto& shown = state_.shown;
    // The serial rejects the timer of an earlier show; the flag rejects a reward that RaiseReward
    // has already paid.
    if (!shown || shown->serial != serial || !shown->rewardCountdownRunning) return;
    shown->rewardCountdownRunning = false;
    // Read when the countdown ends, so SetGrantsReward still has an effect while the advert is on
    // screen.
    grants = SettingsOf(shown->adUnitId).grantsReward;
    info = InfoOf(AdFormat::Rewarded, shown->adUnitId, shown->placement);
  }
  if (grants) events_.Rewarded.OnAdReceivedReward.Raise(info.adUnitIdentifier, GrantedReward, info);
}

void MaxSdkService::FailDisplay(AdFormat format, const std::string& adUnitId,
                                const std::string& placement, const ErrorInfo& error) {
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    info = InfoOf(format, adUnitId, placement);
  }
  Verbose(fmt::format("{} failed to display: {}", Describe(format, adUnitId), error.code));
  FullscreenEventsOf(format).OnAdDisplayFailed.Raise(adUnitId, error, info);
}

// Ends the show with this serial, and does nothing if it is already over, another has taken its
// place or its mode is Never.
void MaxSdkService::EndShow(std::uint64_t serial) {
  ShownAd ended;
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    auto& shown = state_.shown;
    if (!shown || shown->serial != serial || shown->closeMode == CloseMode::Never) return;
    ended = *shown;
    // Cleared before the hidden event, so a handler that shows the next advert is not refused as
    // already showing.
    shown.reset();
    info = InfoOf(ended.format, ended.adUnitId, ended.placement);
  }
  Verbose(Describe(ended.format, ended.adUnitId) + " hidden");
  FullscreenEventsOf(ended.format).OnAdHidden.Raise(ended.adUnitId, info);
}

void MaxSdkService::ExpireLoad(const std::string& adUnitId, std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  auto found = state_.fullscreen.find(adUnitId);
  // Without the generation test, the timer of an old load would take away a newer one.
  if (found != state_.fullscreen.end() && found->second.generation == generation)
    found->second.ready = false;
}

FullscreenEvents& MaxSdkService::FullscreenEventsOf(AdFormat format) {
  switch (format) {
  case AdFormat::Rewarded:
    return events_.Rewarded;
  case AdFormat::AppOpen:
    return events_.AppOpen;
  // Interstitials land here, and so would any format without events of its own in this switch.
  default:
    return events_.Interstitial;
  }
}

// --- The advert panel --------------------------------------------------------------------------

std::optional<ShownAd> MaxSdkService::Shown() const {
  std::lock_guard lock(mutex_);
  return state_.shown;
}

void MaxSdkService::CloseShownAd() {
  Record("CloseShownAd");
  std::uint64_t serial;
  {
    std::lock_guard lock(mutex_);
    if (!state_.shown) return;
    // Noted at the moment of the click, so if a different advert is up by the time the task runs,
    // that one stays open.
    serial = state_.shown->serial;
  }
  Thread().Post([this, serial] { EndShow(serial); });
}

// --- Queries -----------------------------------------------------------------------------------

bool MaxSdkService::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return state_.initialized;
}

bool MaxSdkService::VerboseLogging() const {
  std::lock_guard lock(mutex_);
  return state_.verbose;
}

std::optional<bool> MaxSdkService::IsAgeRestrictedUser() const {
  std::lock_guard lock(mutex_);
  return state_.ageRestricted;
}

std::optional<bool> MaxSdkService::HasUserConsent() const {
  std::lock_guard lock(mutex_);
  return state_.userConsent;
}

std::optional<bool> MaxSdkService::DoNotSell() const {
  std::lock_guard lock(mutex_);
  return state_.doNotSell;
}

std::vector<std::string> MaxSdkService::TestDeviceAdvertisingIds() const {
  std::lock_guard lock(mutex_);
  return state_.testDevices;
}

std::optional<AdViewState> MaxSdkService::AdView(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto found = state_.views.find(adUnitId);
  if (found == state_.views.end()) return std::nullopt;
  // Returns a copy, so the caller sees the view as it was at this moment and can read it without
  // the lock.
  return found->second.state;
}

// --- Control -----------------------------------------------------------------------------------

Outcome MaxSdkService::NoFill() { return Outcome::Error(ErrorCode::NoFill, "No fill"); }

void MaxSdkService::SetLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  // The same key StartLoad asks for. It covers banner, MREC and full-screen loads alike, refreshes
  // included.
  Script().SetDefault(LoadScript(adUnitId), std::move(outcome));
}

void MaxSdkService::QueueLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().Queue(LoadScript(adUnitId), std::move(outcome));
}

void MaxSdkService::SetShowOutcome(const std::string& adUnitId, Outcome outcome) {
  // Consulted only after TakeForShow has accepted the show, so it cannot replace a not-ready or
  // already-showing refusal.
  Script().SetDefault(ShowScript(adUnitId), std::move(outcome));
}

void MaxSdkService::QueueShowOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().Queue(ShowScript(adUnitId), std::move(outcome));
}

void MaxSdkService::SetRevenue(const std::string& adUnitId, double revenue, std::string precision) {
  std::lock_guard lock(mutex_);
  // Creates the settings if needed, so a unit can be set up before it has a view or a load. The
  // values apply to each AdInfo built from then on.
  auto& settings = state_.settings[adUnitId];
  settings.revenue = revenue;
  settings.precision = std::move(precision);
}

void MaxSdkService::SetCloseMode(CloseMode mode) {
  std::lock_guard lock(mutex_);
  state_.closeMode = mode;
}

void MaxSdkService::SetCloseMode(const std::string& adUnitId, CloseMode mode) {
  std::lock_guard lock(mutex_);
  state_.settings[adUnitId].closeMode = mode;
}

void MaxSdkService::SetGrantsReward(const std::string& adUnitId, bool grants) {
  std::lock_guard lock(mutex_);
  state_.settings[adUnitId].grantsReward = grants;
}

void MaxSdkService::SetRewardCountdown(double seconds) {
  std::lock_guard lock(mutex_);
  // Read when an advert is displayed; a countdown already running keeps its length.
  state_.rewardCountdown = Seconds(seconds);
}

void MaxSdkService::Expire(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (auto found = state_.fullscreen.find(adUnitId); found != state_.fullscreen.end())
    found->second.ready = false;
}

void MaxSdkService::SetExpiry(const std::string& adUnitId, double seconds) {
  std::lock_guard lock(mutex_);
  // Read when a load succeeds, so adverts loaded before this call get no timer from it.
  state_.settings[adUnitId].expiry = Seconds(seconds);
}

// Raises a revenue event by hand, whether or not the unit has a view or advert. The placement is
// that of the show on screen if it belongs to this unit, otherwise empty.
void MaxSdkService::RaiseRevenuePaid(AdFormat format, const std::string& adUnitId) {
  Thread().Post([this, format, adUnitId] {
    AdInfo info;
    {
      std::lock_guard lock(mutex_);
      info = InfoOf(format, adUnitId, PlacementOnScreen(adUnitId));
    }
    if (format == AdFormat::Banner || format == AdFormat::MRec)
      ViewEvents(format).OnAdRevenuePaid.Raise(adUnitId, info);
    else
      FullscreenEventsOf(format).OnAdRevenuePaid.Raise(adUnitId, info);
  });
}

// Pays a reward regardless of the unit's grantsReward setting, and whether or not the advert is on
// screen.
void MaxSdkService::RaiseReward(const std::string& adUnitId) {
  Thread().Post([this, adUnitId] {
    AdInfo info;
    {
      std::lock_guard lock(mutex_);
      info = InfoOf(AdFormat::Rewarded, adUnitId, PlacementOnScreen(adUnitId));
      // The reward is paid now: the countdown of that advert pays nothing more.
      if (IsOnScreen(adUnitId)) state_.shown->rewardCountdownRunning = false;
    }
    events_.Rewarded.OnAdReceivedReward.Raise(adUnitId, GrantedReward, info);
  });
}

// Forces the hidden event, and so also ends an advert whose mode is Never. If the unit is not the
// one on screen, the event is still raised and the current show stays.
void MaxSdkService::RaiseHidden(AdFormat format, const std::string& adUnitId) {
  Thread().Post([this, format, adUnitId] {
    AdInfo info;
    {
      std::lock_guard lock(mutex_);
      // Must come before the reset below, which erases the placement that the event reports.
      info = InfoOf(format, adUnitId, PlacementOnScreen(adUnitId));
      if (IsOnScreen(adUnitId)) state_.shown.reset();
    }
    FullscreenEventsOf(format).OnAdHidden.Raise(adUnitId, info);
  });
}

MaxSdkService& Service() {
  // Built on the first call and shared by all callers; the language makes that first construction
  // thread-safe.
  static MaxSdkService service;
  return service;
}

} // namespace sdk::applovin

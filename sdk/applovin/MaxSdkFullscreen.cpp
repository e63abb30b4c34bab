// The MAX service's full-screen adverts (interstitial, rewarded and app-open): load, show, the
// reward countdown, and the advert panel that closes them.
#include "sdk/applovin/MaxSdk.hpp"

#include "sdk/applovin/MaxSdkCalls.hpp"

namespace sdk::applovin {
namespace {

using nlohmann::ordered_json;

// JSON null keeps a show without a placement apart from one that passed an empty string.
ordered_json OptionalText(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json(nullptr);
}

} // namespace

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

// The callback holds its own copy of adUnitId, so it does not depend on the caller's string
// outliving this call.
void MaxSdkService::Load(const char* call, AdFormat format, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  StartLoad(adUnitId, [this, format, adUnitId](const Outcome& outcome) {
    Loaded(format, adUnitId, outcome);
  });
}

// A failed load returns before state_ is touched, so an advert of the same unit that was loaded
// earlier stays ready. On success the state changes under mutex_ and the event is raised after its
// release, so a handler can call IsReady or Show without meeting a held lock.
void MaxSdkService::Loaded(AdFormat format, const std::string& adUnitId, const Outcome& outcome) {
  auto& events = FullscreenEventsOf(format);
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
    // The generation ties an expiry timer to its own load. If a load gets 4 and a reload of the
    // unit gets 5, the timer posted for 4 finds 5 in ExpireLoad and leaves the newer advert ready.
    ad.generation = generation = ++state_.nextGeneration;
    info = InfoOf(format, adUnitId, "");
    expiry = SettingsOf(adUnitId).expiry;
  }
  if (expiry)
    Thread().Post([this, adUnitId, generation] { ExpireLoad(adUnitId, generation); }, *expiry);
  Verbose(Describe(format, adUnitId) + " loaded");
  events.OnAdLoaded.Raise(adUnitId, info);
}

// Looks the unit up with find, since operator[] would add an entry for a unit that was never
// loaded.
bool MaxSdkService::IsReady(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::lock_guard lock(mutex_);
  auto found = state_.fullscreen.find(adUnitId);
  return found != state_.fullscreen.end() && found->second.ready;
}

// Records the call, takes the loaded advert, and only then asks for the scripted answer. A refused
// show never reaches ShowScript.
void MaxSdkService::Show(const char* call, AdFormat format, const std::string& adUnitId,
                         const std::optional<std::string>& placement,
                         const std::optional<std::string>& customData) {
  auto args = UnitArgs(adUnitId);
  args["placement"] = OptionalText(placement);
  args["customData"] = OptionalText(customData);
  Record(call, std::move(args));
  const std::string where = placement.value_or("");
  // The advert is taken before the answer is known, and FailDisplay does not give it back, so a
  // show that fails by script also needs a new load. A refusal is posted, so its event comes from
  // the service thread and not from inside the caller's Show.
  if (auto refusal = TakeForShow(adUnitId)) {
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

// Gives no value when the show may go on. Checking and clearing ready under one lock stops two
// shows from using the same load. The test for an advert on screen comes first, so a ready advert
// refused for that reason stays ready.
std::optional<ErrorInfo> MaxSdkService::TakeForShow(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (state_.shown)
    return ErrorInfo{ErrorCode::AdAlreadyShowing, "Another full-screen ad is showing"};
  auto found = state_.fullscreen.find(adUnitId);
  if (found == state_.fullscreen.end() || !found->second.ready)
    return ErrorInfo{ErrorCode::AdNotReady, "The ad is not ready"};
  // A shown advert is used up: the next show needs a new load.
  found->second.ready = false;
  return std::nullopt;
}

// Puts the advert on screen and raises its events in a fixed order: displayed, revenue paid, then
// for AtOnce the reward and the hidden event. The local copy of the shown advert serves the steps
// after the unlock, when state_.shown may already have changed.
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
    // A close mode set for the unit wins over the service-wide one.
    shown.closeMode = settings.closeMode.value_or(state_.closeMode);
    // Never counts down as OnClose does, so its reward can still arrive although the hidden event
    // does not.
    shown.rewardCountdownRunning =
        format == AdFormat::Rewarded && shown.closeMode != CloseMode::AtOnce;
    countdown = state_.rewardCountdown;
    // Filled in for every format, but it means something only while rewardCountdownRunning is
    // true. The reward itself comes from the EndCountdown task, not from this time.
    shown.rewardAt = std::chrono::steady_clock::now() + countdown;
    // Later tasks name the display by this serial, so one left over from an earlier advert cannot
    // end or reward the current one.
    shown.serial = ++state_.nextSerial;
    state_.shown = shown;
    grants = settings.grantsReward;
    info = InfoOf(format, adUnitId, placement);
  }
  auto& events = FullscreenEventsOf(format);
  Verbose(Describe(format, adUnitId) + " displayed");
  events.OnAdDisplayed.Raise(adUnitId, info);
  events.OnAdRevenuePaid.Raise(adUnitId, info);
  // These modes leave state_.shown set, which makes TakeForShow refuse further shows.
  if (shown.closeMode != CloseMode::AtOnce) {
    if (shown.rewardCountdownRunning)
      Thread().Post([this, serial = shown.serial] { EndCountdown(serial); }, countdown);
    return;
  }
  // The reward must come before EndShow, which raises the hidden event.
  if (format == AdFormat::Rewarded && grants)
    events.OnAdReceivedReward.Raise(adUnitId, GrantedReward, info);
  EndShow(shown.serial);
}

// Rewards only if the same display is still on screen with its countdown running. With a countdown
// of 5 seconds and a close after 3, EndShow has emptied state_.shown, so the task at 5 returns
// here and the reward is lost.
void MaxSdkService::EndCountdown(std::uint64_t serial) {
  AdInfo info;
  bool grants;
  {
    std::lock_guard lock(mutex_);
    auto& shown = state_.shown;
    if (!shown || shown->serial != serial || !shown->rewardCountdownRunning) return;
    shown->rewardCountdownRunning = false;
    // The setting is read when the countdown ends, so a change made while the advert is on screen
    // still counts.
    grants = SettingsOf(shown->adUnitId).grantsReward;
    info = InfoOf(AdFormat::Rewarded, shown->adUnitId, shown->placement);
  }
  if (grants) events_.Rewarded.OnAdReceivedReward.Raise(info.adUnitIdentifier, GrantedReward, info);
}

// Leaves state_.shown alone: when the error is AdAlreadyShowing, the other advert stays on screen.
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

// Ends the display only if it is still the current one, so two queued closes of one advert raise a
// single hidden event. In mode Never it returns early and the advert keeps its place on screen.
void MaxSdkService::EndShow(std::uint64_t serial) {
  ShownAd ended;
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    auto& shown = state_.shown;
    if (!shown || shown->serial != serial || shown->closeMode == CloseMode::Never) return;
    // The copy must come before the reset, because the event needs the format, unit and placement
    // afterwards.
    ended = *shown;
    shown.reset();
    info = InfoOf(ended.format, ended.adUnitId, ended.placement);
  }
  Verbose(Describe(ended.format, ended.adUnitId) + " hidden");
  FullscreenEventsOf(ended.format).OnAdHidden.Raise(ended.adUnitId, info);
}

// Raises no event: an expired advert shows itself only through IsReady and a refused show.
void MaxSdkService::ExpireLoad(const std::string& adUnitId, std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  auto found = state_.fullscreen.find(adUnitId);
  if (found != state_.fullscreen.end() && found->second.generation == generation)
    found->second.ready = false;
}

// The default also takes in Banner and MRec, so a new full-screen format needs its own case or its
// events go to the interstitial subscribers.
FullscreenEvents& MaxSdkService::FullscreenEventsOf(AdFormat format) {
  switch (format) {
  case AdFormat::Rewarded:
    return events_.Rewarded;
  case AdFormat::AppOpen:
    return events_.AppOpen;
  default:
    return events_.Interstitial;
  }
}

// --- The advert panel --------------------------------------------------------------------------

std::optional<ShownAd> MaxSdkService::Shown() const {
  std::lock_guard lock(mutex_);
  return state_.shown;
}

// Only notes which display to close and leaves the rest to EndShow on the service thread. If
// another advert is on screen by the time the task runs, the serials differ and it stays open.
void MaxSdkService::CloseShownAd() {
  Record("CloseShownAd");
  std::uint64_t serial;
  {
    std::lock_guard lock(mutex_);
    if (!state_.shown) return;
    serial = state_.shown->serial;
  }
  Thread().Post([this, serial] { EndShow(serial); });
}

} // namespace sdk::applovin

// The MAX service's test and demo control: scripted answers, unit settings and manual events.
#include "sdk/applovin/MaxSdk.hpp"

#include "sdk/applovin/MaxSdkCalls.hpp"

namespace sdk::applovin {
namespace {

// The explicit cast is needed because a floating-point duration does not convert implicitly to the
// clock's whole ticks. Fractions of a second survive: 0.25 becomes 250 milliseconds.
MaxSdkService::Duration Seconds(double seconds) {
  return std::chrono::duration_cast<MaxSdkService::Duration>(
      std::chrono::duration<double>(seconds));
}

} // namespace

Outcome MaxSdkService::NoFill() { return Outcome::Error(ErrorCode::NoFill, "No fill"); }

// Stored under the same name that StartLoad passes to Answer. state_ is not touched, so mutex_ is
// not taken.
void MaxSdkService::SetLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().SetDefault(LoadScript(adUnitId), std::move(outcome));
}

void MaxSdkService::QueueLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().Queue(LoadScript(adUnitId), std::move(outcome));
}

void MaxSdkService::SetShowOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().SetDefault(ShowScript(adUnitId), std::move(outcome));
}

void MaxSdkService::QueueShowOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().Queue(ShowScript(adUnitId), std::move(outcome));
}

// The first setting for a unit creates its entry with defaults for everything else. Leaving out
// the precision puts it back to "exact", even if an earlier call chose another.
void MaxSdkService::SetRevenue(const std::string& adUnitId, double revenue, std::string precision) {
  std::lock_guard lock(mutex_);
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
  state_.rewardCountdown = Seconds(seconds);
}

// Clears only the ready flag and leaves the entry and its network name. Banners and MRECs live in
// another map and are not affected, and an unknown unit is ignored.
void MaxSdkService::Expire(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (auto found = state_.fullscreen.find(adUnitId); found != state_.fullscreen.end())
    found->second.ready = false;
}

// Only stores the delay; no timer starts here.
void MaxSdkService::SetExpiry(const std::string& adUnitId, double seconds) {
  std::lock_guard lock(mutex_);
  state_.settings[adUnitId].expiry = Seconds(seconds);
}

// Nothing checks that the unit has loaded or is shown. The info is built when the task runs, so it
// reflects settings at that moment, and the placement is empty unless the unit is on screen then.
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

// Raises the reward whatever SetGrantsReward says. Ending the countdown under the same lock that
// reads the placement keeps both tied to one shown advert, which stays on screen.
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

void MaxSdkService::RaiseHidden(AdFormat format, const std::string& adUnitId) {
  Thread().Post([this, format, adUnitId] {
    AdInfo info;
    {
      std::lock_guard lock(mutex_);
      // Has to come before the reset below, which would leave the placement empty.
      info = InfoOf(format, adUnitId, PlacementOnScreen(adUnitId));
      // An advert of another unit stays on screen, though the hidden event is still raised for the
      // unit named.
      if (IsOnScreen(adUnitId)) state_.shown.reset();
    }
    FullscreenEventsOf(format).OnAdHidden.Raise(adUnitId, info);
  });
}

} // namespace sdk::applovin

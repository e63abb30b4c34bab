/*
 * Runs the service's start-up, keeps its privacy and logging flags, and supplies the helpers that
 * banner and control code share. A setter records its call, then changes state_ under mutex_.
 * InitializeSdk asks for a scripted answer, Started turns that answer into the initialized flag,
 * and StartLoad consults the flag before it lets a load reach its script. mutex_ is not recursive,
 * so Verbose and the public queries, which lock it themselves, must be called without it, while
 * InfoOf and the on-screen helpers expect it held.
 */
#include "sdk/applovin/MaxSdk.hpp"

#include "engine/core/Log.hpp"
#include "sdk/applovin/MaxSdkCalls.hpp"

#include <array>

namespace sdk::applovin {
namespace {

using nlohmann::ordered_json;

constexpr const char* DefaultNetwork = "AppLovin";

// The format's numeric value is the index, so the figures must stay in the order of AdFormat. at()
// throws std::out_of_range for a value of 5 or more.
double DefaultRevenue(AdFormat format) {
  static constexpr std::array revenues{0.0002, 0.0005, 0.012, 0.025, 0.008};
  return revenues.at(static_cast<size_t>(format));
}

} // namespace

MaxSdkService::MaxSdkService() : SimulatedService("applovin") {}

// Tasks on the service thread use events_ and state_ through this, so the thread has to stop
// before those members are destroyed.
MaxSdkService::~MaxSdkService() { Thread().Stop(); }

void MaxSdkService::Reset() {
  SimulatedService::Reset();
  events_.Clear();
  std::lock_guard lock(mutex_);
  // Assigning a fresh State restores its member defaults, such as the five-second reward
  // countdown, and forgets the SDK key and the earlier start, so InitializeSdk works again.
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

// The member pointer picks which optional to fill. Once set, a flag holds true or false, so a
// query can tell an explicit false from a flag never set.
void MaxSdkService::SetFlag(const char* call, std::optional<bool> State::*flag, bool value) {
  Record(call, {{"value", value}});
  std::lock_guard lock(mutex_);
  state_.*flag = value;
}

void MaxSdkService::SetSdkKey(const std::string& sdkKey) {
  Record("SetSdkKey", {{"sdkKey", Masked(sdkKey)}});
  {
    std::lock_guard lock(mutex_);
    // Only the presence of a key is kept. An empty key counts as none, even after a real one.
    state_.hasSdkKey = !sdkKey.empty();
  }
  // Runs after the block has released mutex_, because Verbose locks it again.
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
    // A repeated call is still recorded above, but starts nothing and raises no second event.
    if (state_.initializeCalled) return;
    state_.initializeCalled = true;
    // The key's presence is read now, not when the answer arrives, so a key set after this call
    // does not help this start.
    hasKey = state_.hasSdkKey;
  }
  Verbose(fmt::format("initialising with {} ad units", adUnitIds.size()));
  Answer("InitializeSdk", [this, hasKey](const Outcome& outcome) { Started(outcome, hasKey); });
}

void MaxSdkService::Started(const Outcome& outcome, bool hasKey) {
  const bool started = outcome.IsSuccess() && hasKey;
  {
    std::lock_guard lock(mutex_);
    state_.initialized = started;
  }
  if (!hasKey) engine::Log::Warning("AppLovin MAX: no SDK key was set; the service does not start");
  Verbose(started ? "started" : "failed to start: " + outcome.message);
  events_.OnSdkInitialized.Raise(SdkConfiguration{started});
}

// Before the start has succeeded, the load's script is not consulted and the answer is a
// NotInitialized error. It is posted rather than called directly, so the caller never gets its
// answer inside its own call.
void MaxSdkService::StartLoad(const std::string& adUnitId, LoadAnswer answer) {
  if (!IsInitialized()) {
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
  if (verbose) engine::Log::Info("AppLovin MAX: " + line);
}

// An explicit revenue wins even when it is 0, since value_or tests presence: SetRevenue(id, 0)
// reports 0, and a unit without a setting reports its format's default.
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
  // Looked up second, so a view's network replaces that of a full-screen advert with the same id.
  // If both are empty, DefaultNetwork stays.
  if (auto view = state_.views.find(adUnitId); view != state_.views.end())
    network = view->second.networkName;
  if (!network.empty()) info.networkName = network;
  return info;
}

bool MaxSdkService::IsOnScreen(const std::string& adUnitId) const {
  return state_.shown && state_.shown->adUnitId == adUnitId;
}

std::string MaxSdkService::PlacementOnScreen(const std::string& adUnitId) const {
  return IsOnScreen(adUnitId) ? state_.shown->placement : std::string();
}

// Uses find, so that asking about an unknown unit adds no entry to the map.
MaxSdkService::UnitSettings MaxSdkService::SettingsOf(const std::string& adUnitId) const {
  auto found = state_.settings.find(adUnitId);
  return found != state_.settings.end() ? found->second : UnitSettings{};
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

// Hands out a copy, which later changes to the view do not touch. Empty for a unit never created
// or already destroyed.
std::optional<AdViewState> MaxSdkService::AdView(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto found = state_.views.find(adUnitId);
  if (found == state_.views.end()) return std::nullopt;
  return found->second.state;
}

MaxSdkService& Service() {
  // Built on the first call and destroyed at program exit, where the destructor stops its thread.
  static MaxSdkService service;
  return service;
}

} // namespace sdk::applovin

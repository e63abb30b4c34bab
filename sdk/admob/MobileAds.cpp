/*
 * Simulates the AdMob SDK: banner views, full-screen ads that can be shown once, and the service
 * that loads and shows them. A load takes its scripted outcome on the service thread, and the
 * resulting events go through Deliver, which runs them there or posts them to the main thread. The
 * service refers to views and ads weakly, so the game's pointers keep them alive. Its mutex guards
 * the shared state, while each view and ad has a mutex of its own. Generation, serial and epoch
 * numbers let late callbacks notice that they are out of date.
 */
#include "sdk/admob/MobileAds.hpp"

#include "engine/core/Engine.hpp"
#include "sdk/MainThreadQueue.hpp"

#include <algorithm>

namespace sdk::admob {
namespace {

using nlohmann::ordered_json;

constexpr int HalfWidthLimit = 400;

// The script key for loads of a unit, such as "Load:abc"; banners, interstitials and rewarded ads
// share it, so an outcome is set per unit and not per kind.
std::string LoadScript(const std::string& adUnitId) { return "Load:" + adUnitId; }

ordered_json UnitArgs(const std::string& adUnitId) { return {{"adUnitId", adUnitId}}; }

ordered_json RequestArgs(const std::string& adUnitId, const AdRequest& request) {
  ordered_json args = UnitArgs(adUnitId);
  args["extras"] = ordered_json::object();
  for (const auto& [key, value] : request.Extras)
    args["extras"][key] = value;
  return args;
}

// Micros are millionths of the currency unit: 9000 stands for 0.009.
std::int64_t DefaultMicros(AdKind kind) {
  switch (kind) {
  case AdKind::Banner:
    return 300;
  case AdKind::Interstitial:
    return 9000;
  case AdKind::Rewarded:
    return 21000;
  }
  return 0;
}

const char* ToString(TagForUnderAgeOfConsent tag) {
  switch (tag) {
  case TagForUnderAgeOfConsent::True:
    return "True";
  case TagForUnderAgeOfConsent::False:
    return "False";
  case TagForUnderAgeOfConsent::Unspecified:
    return "Unspecified";
  }
  return "Unspecified";
}

MobileAdsService::Duration Seconds(double seconds) {
  return std::chrono::duration_cast<MobileAdsService::Duration>(
      std::chrono::duration<double>(seconds));
}

} // namespace

const char* ToString(AdPosition position) {
  static constexpr const char* names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                          "BottomLeft", "BottomRight", "Center"};
  const auto index = static_cast<size_t>(position);
  // A value outside the enum, even a negative one, becomes an index past the end and reads as
  // Bottom.
  return index < std::size(names) ? names[index] : "Bottom";
}

const char* ToString(AdKind kind) {
  switch (kind) {
  case AdKind::Banner:
    return "Banner";
  case AdKind::Interstitial:
    return "Interstitial";
  case AdKind::Rewarded:
    return "Rewarded";
  }
  return "Banner";
}

const char* ToString(PrecisionType precision) {
  switch (precision) {
  case PrecisionType::Estimated:
    return "Estimated";
  case PrecisionType::PublisherProvided:
    return "PublisherProvided";
  case PrecisionType::Precise:
    return "Precise";
  case PrecisionType::Unknown:
    return "Unknown";
  }
  return "Unknown";
}

// --- Banner views ------------------------------------------------------------------------------

BannerView::BannerView(MobileAdsService& service, BannerState state)
    : service_(service), state_(std::move(state)) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  auto& service = Service();
  auto args = UnitArgs(adUnitId);
  args["width"] = size.Width;
  args["height"] = size.Height;
  args["position"] = ToString(position);
  service.Record("BannerView.Create", std::move(args));
  BannerState state;
  state.adUnitId = adUnitId;
  state.size = size;
  state.position = position;
  // Must be owned by a shared pointer, because loading and showing call shared_from_this.
  auto view = std::make_shared<BannerView>(service, std::move(state));
  std::lock_guard lock(service.mutex_);
  // Views are kept in order of creation, which View relies on to find the latest.
  service.state_.views.push_back(view);
  return view;
}

void BannerView::LoadAd(const AdRequest& request) {
  service_.Record("BannerView.LoadAd", RequestArgs(state_.adUnitId, request));
  service_.LoadView(*this, request);
}

// The old visibility is read and the new one set under one lock, so of two calls in a row only the
// first can count as an impression.
void BannerView::Show() {
  service_.Record("BannerView.Show", UnitArgs(state_.adUnitId));
  bool wasVisible;
  {
    std::lock_guard lock(mutex_);
    if (state_.destroyed) return;
    wasVisible = state_.visible;
    state_.visible = true;
  }
  // Called with the lock released, since ViewShown takes the same mutex.
  service_.ViewShown(*this, wasVisible);
}

void BannerView::Hide() {
  service_.Record("BannerView.Hide", UnitArgs(state_.adUnitId));
  std::lock_guard lock(mutex_);
  state_.visible = false;
}

void BannerView::Destroy() {
  service_.Record("BannerView.Destroy", UnitArgs(state_.adUnitId));
  {
    std::lock_guard lock(mutex_);
    // The flag stops loads still on their way; clearing the events then leaves a delivery that is
    // already queued without handlers.
    state_.destroyed = true;
    state_.visible = false;
  }
  OnBannerAdLoaded.Clear();
  OnBannerAdLoadFailed.Clear();
  OnAdPaid.Clear();
}

BannerState BannerView::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void MobileAdsService::LoadView(BannerView& view, const AdRequest& request) {
  std::uint64_t generation;
  std::string adUnitId;
  {
    std::lock_guard lock(view.mutex_);
    if (view.state_.destroyed) return;
    // Each load takes the next number and its answer carries it. When two loads overlap, the first
    // answer no longer matches the view's number and ViewLoaded drops it.
    generation = ++view.generation_;
    ++view.state_.loads;
    view.state_.lastRequest = request;
    adUnitId = view.state_.adUnitId;
  }
  // Only a weak pointer is captured, so a pending load does not keep a view alive that the game
  // has let go.
  Answer(LoadScript(adUnitId), [this, weak = std::weak_ptr<BannerView>(view.shared_from_this()),
                                generation](const Outcome& outcome) {
    if (auto alive = weak.lock()) ViewLoaded(alive, generation, outcome);
  });
}

// A view destroyed, or loading anew, since the load began hears nothing of it.
void MobileAdsService::ViewLoaded(const std::shared_ptr<BannerView>& view, std::uint64_t generation,
                                  const Outcome& outcome) {
  bool pays;
  std::string adUnitId;
  {
    std::lock_guard lock(view->mutex_);
    if (view->state_.destroyed || view->generation_ != generation) return;
    // A failed reload also takes away the loaded state of an earlier success.
    view->state_.loaded = outcome.IsSuccess();
    // A view already on screen has its impression now; a hidden one has it later, in ViewShown.
    pays = view->state_.loaded && view->state_.visible;
    adUnitId = view->state_.adUnitId;
  }
  if (!outcome.IsSuccess()) {
    Deliver([view, error = AdError{outcome.code, outcome.message}] {
      view->OnBannerAdLoadFailed.Raise(error);
    });
    return;
  }
  const AdValue paid = PaidValueOf(AdKind::Banner, adUnitId);
  // Both events travel in one delivery, so the load is heard before the payment.
  Deliver([view, pays, paid] {
    view->OnBannerAdLoaded.Raise();
    if (pays) view->OnAdPaid.Raise(paid);
  });
}

// An impression: a loaded view comes on screen.
void MobileAdsService::ViewShown(BannerView& view, bool wasVisible) {
  std::string adUnitId;
  {
    std::lock_guard lock(view.mutex_);
    // An unloaded view is paid for when its load ends. Hiding a loaded view and showing it again
    // counts as a new impression.
    if (wasVisible || !view.state_.loaded) return;
    adUnitId = view.state_.adUnitId;
  }
  // The paid value is worked out at the time of the show, so a later SetPaidValue does not change
  // it. The captured pointer keeps the view alive until the event has run.
  Thread().Post(
      [this, view = view.shared_from_this(), paid = PaidValueOf(AdKind::Banner, adUnitId)] {
        Deliver([view, paid] { view->OnAdPaid.Raise(paid); });
      });
}

// --- Full-screen adverts -----------------------------------------------------------------------

FullScreenAd::FullScreenAd(MobileAdsService& service, AdKind kind, std::string adUnitId)
    : service_(service), kind_(kind), adUnitId_(std::move(adUnitId)) {}

// Speaks for this ad alone: a show can still be refused while another ad is on screen.
bool FullScreenAd::CanShowAd() const {
  std::lock_guard lock(mutex_);
  return !used_ && !expired_ && !destroyed_;
}

bool FullScreenAd::IsDestroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

void FullScreenAd::Destroy() {
  service_.Record(std::string(ToString(kind_)) + "Ad.Destroy", UnitArgs(adUnitId_));
  {
    std::lock_guard lock(mutex_);
    // An ad destroyed while on screen still occupies the screen for the service until EndShow;
    // dropping the reward callback means that it pays nothing then.
    destroyed_ = true;
    onReward_ = nullptr;
  }
  OnAdPaid.Clear();
  OnAdImpressionRecorded.Clear();
  OnAdFullScreenContentClosed.Clear();
  OnAdFullScreenContentFailed.Clear();
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
  service_.Record(std::string(ToString(kind_)) + "Ad.Show", UnitArgs(adUnitId_));
  {
    std::lock_guard lock(mutex_);
    // Stored before the show starts, because EndShow reads it from the service thread.
    onReward_ = std::move(onReward);
  }
  // Made by the service's loads, always owned by a shared pointer.
  service_.Show(shared_from_this());
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
  Service().LoadFullScreen<InterstitialAd>("InterstitialAd.Load", AdKind::Interstitial, adUnitId,
                                           request, std::move(callback));
}

// Without a reward callback EndShow only reports the closing.
void InterstitialAd::Show() { ShowWith(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
  Service().LoadFullScreen<RewardedAd>("RewardedAd.Load", AdKind::Rewarded, adUnitId, request,
                                       std::move(callback));
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  ShowWith(std::move(onUserEarnedReward));
}

// Loads either full-screen kind and answers the callback with an ad or an error, one of the two
// being empty. A scripted Never leaves the callback uncalled.
template <class Ad, class Callback>
void MobileAdsService::LoadFullScreen(const char* call, AdKind kind, const std::string& adUnitId,
                                      const AdRequest& request, Callback callback) {
  Record(call, RequestArgs(adUnitId, request));
  if (!IsInitialized()) {
    // Fails without asking the script, so a queued outcome stays for the next load. The failure is
    // posted and so does not arrive inside the call to Load.
    Thread().Post([this, callback] {
      Deliver([callback] {
        callback(nullptr, AdError{ErrorCode::InternalError, "The service is not initialised"});
      });
    });
    return;
  }
  Answer(LoadScript(adUnitId), [this, kind, adUnitId, callback](const Outcome& outcome) {
    if (!outcome.IsSuccess()) {
      Deliver(
          [callback, error = AdError{outcome.code, outcome.message}] { callback(nullptr, error); });
      return;
    }
    auto ad = std::make_shared<Ad>(*this, kind, adUnitId);
    // Tracked before delivery, so Adverts and Expire already find the ad when the callback
    // receives it.
    Track(ad);
    Deliver([callback, ad] { callback(ad, std::nullopt); });
  });
}

void MobileAdsService::Track(const std::shared_ptr<FullScreenAd>& ad) {
  std::optional<Duration> expiry;
  {
    std::lock_guard lock(mutex_);
    // Entries of ads that are gone are dropped at each load, which keeps the list from growing
    // without end.
    std::erase_if(state_.ads, [](const auto& weak) { return weak.expired(); });
    state_.ads.push_back(ad);
    if (auto found = state_.settings.find(ad->AdUnitId()); found != state_.settings.end())
      expiry = found->second.expiry;
  }
  // Without an expiry for the unit the ad stays fresh until Expire is called. The setting is read
  // once per load, so changing it later does not touch ads already loaded.
  if (!expiry) return;
  Thread().Post(
      [weak = std::weak_ptr<FullScreenAd>(ad)] {
        if (auto alive = weak.lock()) {
          std::lock_guard lock(alive->mutex_);
          alive->expired_ = true;
        }
      },
      *expiry);
}

// Claims the screen for the ad, or refuses when another ad is on it or this one is used, expired
// or destroyed. The outcome is reported through events from the service thread, not by the call
// itself.
void MobileAdsService::Show(const std::shared_ptr<FullScreenAd>& ad) {
  bool refused;
  {
    // Both mutexes are taken together without risk of deadlock. Testing and claiming under them as
    // one step keeps two threads from showing two ads at once.
    std::scoped_lock lock(mutex_, ad->mutex_);
    refused = state_.shown || ad->used_ || ad->expired_ || ad->destroyed_;
    if (!refused) {
      ad->used_ = true;
      // The close mode is copied here, so changing it later does not affect the ad on screen. The
      // new serial ties later close requests to this one show.
      state_.shown = ShownAd{ad->Kind(), ad->AdUnitId(), state_.closeMode, ++state_.nextSerial};
      state_.shownAd = ad;
    }
  }
  if (refused) {
    // A refusal does not mark the ad as used: one turned away because of another ad can be shown
    // afterwards.
    Thread().Post([this, ad] {
      Deliver([ad] {
        ad->OnAdFullScreenContentFailed.Raise(
            AdError{ErrorCode::NotReady, "The ad is not ready to be shown"});
      });
    });
    return;
  }
  const ShownAd shown = *Shown();
  const AdValue paid = PaidValueOf(ad->Kind(), ad->AdUnitId());
  Thread().Post([this, ad, shown, paid] {
    Deliver([ad, paid] {
      ad->OnAdImpressionRecorded.Raise();
      ad->OnAdPaid.Raise(paid);
    });
    // Comes after the impression has been handed over, so the closing events follow it.
    if (shown.closeMode == CloseMode::AtOnce) EndShow(shown.serial);
  });
}

// A rewarded advert that ends pays its reward just before it closes.
void MobileAdsService::EndShow(std::uint64_t serial) {
  std::shared_ptr<FullScreenAd> ad;
  bool grants;
  {
    std::lock_guard lock(mutex_);
    // A close can arrive late: if it was posted for show 3 and show 4 is now on screen, the
    // serials differ and nothing happens. This also makes a second close of the same show
    // harmless.
    if (!state_.shown || state_.shown->serial != serial) return;
    state_.shown.reset();
    // The game may have dropped the ad by now. The screen is freed all the same, but there is
    // nobody left to tell.
    ad = state_.shownAd.lock();
    state_.shownAd.reset();
    // Read at the end of the show, so the setting can still be changed while the ad is on screen.
    grants = state_.grantsReward;
  }
  if (!ad) return;
  std::function<void(const Reward&)> onReward;
  {
    std::lock_guard lock(ad->mutex_);
    if (grants) onReward = ad->onReward_;
  }
  Deliver([ad, onReward] {
    // Asked again here, as the ad may have been destroyed while the delivery waited for the main
    // thread.
    if (onReward && !ad->IsDestroyed()) onReward(Reward{});
    ad->OnAdFullScreenContentClosed.Raise();
  });
}

std::optional<ShownAd> MobileAdsService::Shown() const {
  std::lock_guard lock(mutex_);
  return state_.shown;
}

void MobileAdsService::CloseShownAd() {
  Record("CloseShownAd");
  std::uint64_t serial;
  {
    std::lock_guard lock(mutex_);
    // In Never mode a close request is recorded but leaves the ad on screen.
    if (!state_.shown || state_.shown->closeMode == CloseMode::Never) return;
    serial = state_.shown->serial;
  }
  Thread().Post([this, serial] { EndShow(serial); });
}

// --- The service -------------------------------------------------------------------------------

MobileAdsService::MobileAdsService() : SimulatedService("admob") {}

// Callbacks on the thread use this class's state, which is destroyed before the base class's
// thread; the thread therefore has to end first.
MobileAdsService::~MobileAdsService() { Thread().Stop(); }

void MobileAdsService::Reset() {
  // Runs without the lock, because it waits for a running callback that may need this mutex.
  SimulatedService::Reset();
  appState_.Clear();
  std::lock_guard lock(mutex_);
  // The epoch is the one value carried over, raised by one. Handlers connected to the engine
  // before the reset hold the old number and stay quiet from then on.
  const std::uint64_t epoch = state_.epoch + 1;
  state_ = State{};
  state_.epoch = epoch;
}

// The setting is read for each event, so a change applies from the next one. The event runs with
// the lock released, since its handlers may call back into the service.
void MobileAdsService::Deliver(std::function<void()> event) {
  bool onMainThread;
  {
    std::lock_guard lock(mutex_);
    onMainThread = state_.raiseOnMainThread;
  }
  if (onMainThread) {
    MainThreadQueue::Post(std::move(event));
    return;
  }
  event();
}

AdValue MobileAdsService::PaidValueOf(AdKind kind, const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  // A unit may have settings with only an expiry; it then pays the default of its kind, such as
  // 21000 micros in USD for a rewarded ad.
  if (auto found = state_.settings.find(adUnitId);
      found != state_.settings.end() && found->second.paid)
    return *found->second.paid;
  return AdValue{DefaultMicros(kind), "USD", PrecisionType::Precise};
}

void MobileAdsService::SetiOSAppPauseOnBackground(bool pause) {
  Record("SetiOSAppPauseOnBackground", {{"value", pause}});
}

void MobileAdsService::SetRequestConfiguration(const RequestConfiguration& configuration) {
  Record("SetRequestConfiguration",
         {{"tagForUnderAgeOfConsent", ToString(configuration.UnderAgeOfConsent)}});
  std::lock_guard lock(mutex_);
  state_.configuration = configuration;
}

void MobileAdsService::SetRaiseAdEventsOnMainThread(bool onMainThread) {
  Record("SetRaiseAdEventsOnMainThread", {{"value", onMainThread}});
  std::lock_guard lock(mutex_);
  state_.raiseOnMainThread = onMainThread;
}

void MobileAdsService::Initialize(std::function<void()> onInitialized) {
  Record("Initialize");
  {
    std::lock_guard lock(mutex_);
    // A repeated call is recorded, but its callback is never called.
    if (state_.initializeCalled) return;
    state_.initializeCalled = true;
    state_.relay = true;
  }
  FollowApplication();
  // The outcome's kind is not looked at: a scripted error also ends in the initialised state, and
  // only Never keeps the service from getting there.
  Answer("Initialize", [this, onInitialized = std::move(onInitialized)](const Outcome&) {
    {
      std::lock_guard lock(mutex_);
      state_.initialized = true;
    }
    Deliver(onInitialized);
  });
}

// The engine's pause notices are the application going to the background and coming back.
void MobileAdsService::FollowApplication() {
  // Without a current engine no pause notices arrive; RaiseAppState can still be called directly.
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return;
  std::uint64_t epoch;
  {
    std::lock_guard lock(mutex_);
    epoch = state_.epoch;
  }
  engine->applicationPaused.Connect([this, epoch](bool paused) {
    {
      std::lock_guard lock(mutex_);
      // The connection itself survives a reset. A later Initialize connects again with the new
      // epoch, and this test keeps one pause from being raised twice.
      if (epoch != state_.epoch) return;
    }
    RaiseAppState(paused ? AppState::Background : AppState::Foreground);
  });
}

bool MobileAdsService::MainThreadRelayExists() const {
  std::lock_guard lock(mutex_);
  return state_.relay;
}

void MobileAdsService::DestroyMainThreadRelay() {
  Record("DestroyMainThreadRelay");
  std::lock_guard lock(mutex_);
  // Only the flag changes; Deliver goes by the main-thread setting alone.
  state_.relay = false;
}

// An adaptive banner is a little taller on wide screens.
AdSize MobileAdsService::AnchoredAdaptiveBannerAdSize(int width) {
  Record("AnchoredAdaptiveBannerAdSize", {{"width", width}});
  // The limit itself still counts as narrow: a width of 400 gives a height of 50, and 401 gives
  // 60. Full width is tested separately and is always wide.
  const bool wide = width == AdSize::FullWidth || width > HalfWidthLimit;
  return AdSize{width, wide ? 60 : 50};
}

bool MobileAdsService::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return state_.initialized;
}

std::optional<RequestConfiguration> MobileAdsService::Configuration() const {
  std::lock_guard lock(mutex_);
  return state_.configuration;
}

bool MobileAdsService::RaisesAdEventsOnMainThread() const {
  std::lock_guard lock(mutex_);
  return state_.raiseOnMainThread;
}

std::vector<BannerState> MobileAdsService::Views() const {
  // The pointers are collected under the service's lock and the states read after it is released,
  // so the service's and a view's mutex are not held together.
  std::vector<std::shared_ptr<BannerView>> views;
  {
    std::lock_guard lock(mutex_);
    for (const auto& weak : state_.views)
      if (auto view = weak.lock()) views.push_back(view);
  }
  std::vector<BannerState> states;
  for (const auto& view : views)
    states.push_back(view->State());
  return states;
}

std::optional<BannerState> MobileAdsService::View(const std::string& adUnitId) const {
  std::optional<BannerState> latest;
  // No early exit: the last match is the view created last. Destroyed views count too, as long as
  // something still owns them.
  for (auto& state : Views())
    if (state.adUnitId == adUnitId) latest = state;
  return latest;
}

// Returns the unit's living ads in the order they were loaded, including used, expired and
// destroyed ones. The returned pointers keep them alive.
std::vector<std::shared_ptr<FullScreenAd>>
MobileAdsService::Adverts(const std::string& adUnitId) const {
  std::vector<std::shared_ptr<FullScreenAd>> ads;
  std::lock_guard lock(mutex_);
  for (const auto& weak : state_.ads)
    if (auto ad = weak.lock(); ad && ad->AdUnitId() == adUnitId) ads.push_back(ad);
  return ads;
}

// --- Control -----------------------------------------------------------------------------------

Outcome MobileAdsService::NoFill() { return Outcome::Error(ErrorCode::NoFill, "No fill"); }

// Holds for every load of the unit that finds no queued outcome.
void MobileAdsService::SetLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().SetDefault(LoadScript(adUnitId), std::move(outcome));
}

void MobileAdsService::QueueLoadOutcome(const std::string& adUnitId, Outcome outcome) {
  Script().Queue(LoadScript(adUnitId), std::move(outcome));
}

void MobileAdsService::SetPaidValue(const std::string& adUnitId, std::int64_t micros,
                                    std::string currency, PrecisionType precision) {
  std::lock_guard lock(mutex_);
  // Touches only the paid value, so an expiry set for the same unit stays.
  state_.settings[adUnitId].paid = AdValue{micros, std::move(currency), precision};
}

void MobileAdsService::SetCloseMode(CloseMode mode) {
  std::lock_guard lock(mutex_);
  state_.closeMode = mode;
}

void MobileAdsService::SetGrantsReward(bool grants) {
  std::lock_guard lock(mutex_);
  state_.grantsReward = grants;
}

void MobileAdsService::Expire(const std::string& adUnitId) {
  // Reaches only ads loaded so far; later loads start fresh. Adverts has released the service's
  // lock before an ad's mutex is taken.
  for (const auto& ad : Adverts(adUnitId)) {
    std::lock_guard lock(ad->mutex_);
    ad->expired_ = true;
  }
}

// Counts from the moment a load succeeds, not from the request.
void MobileAdsService::SetExpiry(const std::string& adUnitId, double seconds) {
  std::lock_guard lock(mutex_);
  state_.settings[adUnitId].expiry = Seconds(seconds);
}

void MobileAdsService::RaiseAppState(AppState state) {
  // Does not go through Deliver: these handlers run on the service thread whatever the main-thread
  // setting says.
  Thread().Post([this, state] { appState_.Raise(state); });
}

MobileAdsService& Service() {
  // Created at first use, which also starts its thread.
  static MobileAdsService service;
  return service;
}

} // namespace sdk::admob

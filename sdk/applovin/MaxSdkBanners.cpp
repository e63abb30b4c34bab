// The MAX service's banners and MRECs: views that load on creation and pay when shown loaded.
#include "sdk/applovin/MaxSdk.hpp"

#include "sdk/applovin/MaxSdkCalls.hpp"

namespace sdk::applovin {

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
  // The lambda may capture key and value by reference because ChangeView runs it before returning.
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

// Creating a view for an id that already has one replaces it, settings included. The new
// generation makes loads of the old view stale: if the first view got 1 and the second gets 2,
// ViewLoaded drops an answer that carries 1.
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
    view.generation = generation = ++state_.nextGeneration;
    state_.views[adUnitId] = std::move(view);
  }
  // Called with mutex_ released, since StartLoad locks it through IsInitialized.
  LoadView(adUnitId, generation);
}

// Pays only on the change from hidden to visible with a load in place, so a second show in a row
// pays nothing. A view shown before its load has finished is paid for by ViewLoaded instead. An
// unknown id is recorded and otherwise ignored.
void MaxSdkService::ShowView(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::optional<AdInfo> paid;
  {
    std::lock_guard lock(mutex_);
    auto found = state_.views.find(adUnitId);
    if (found == state_.views.end()) return;
    auto& view = found->second.state;
    // An impression: a loaded view comes on screen.
    if (!view.visible && view.loaded) paid = InfoOf(view.format, adUnitId, "");
    view.visible = true;
  }
  // The info was built under the lock and is copied into the task, so the event goes out even if
  // the view is destroyed before the task runs.
  if (paid)
    Thread().Post([this, info = *paid] {
      ViewEvents(info.adFormat).OnAdRevenuePaid.Raise(info.adUnitIdentifier, info);
    });
}

// Hiding keeps the view and its load. A load that finishes while it is hidden raises OnAdLoaded
// but pays nothing.
void MaxSdkService::HideView(const char* call, const std::string& adUnitId) {
  ChangeView(call, adUnitId, UnitArgs(adUnitId), [](AdViewState& view) { view.visible = false; });
}

void MaxSdkService::DestroyView(const char* call, const std::string& adUnitId) {
  Record(call, UnitArgs(adUnitId));
  std::lock_guard lock(mutex_);
  // Erasing an unknown id does nothing. A load still under way finds no view in ViewLoaded and
  // ends without an event.
  state_.views.erase(adUnitId);
}

// The call is recorded even when no such view exists, in which case change is not run. change runs
// with mutex_ held, so it must only edit the view and not call back into methods that lock.
void MaxSdkService::ChangeView(const char* call, const std::string& adUnitId,
                               nlohmann::ordered_json args,
                               const std::function<void(AdViewState&)>& change) {
  Record(call, std::move(args));
  std::lock_guard lock(mutex_);
  if (auto found = state_.views.find(adUnitId); found != state_.views.end())
    change(found->second.state);
}

// Reuses the view's current generation instead of taking a new one, so loads already under way
// still count, while a view destroyed or replaced before the answer comes ignores it.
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

// Updates the view and gathers what the events need under mutex_, then raises them with it
// released, so a handler can call the service again without deadlock.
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
    // A failed refresh also clears an earlier load, so showing the view then pays nothing until a
    // load succeeds. The network name of the last success stays.
    view.state.loaded = outcome.IsSuccess();
    if (outcome.IsSuccess()) view.networkName = outcome.value;
    // Each successful load of a visible view counts as an impression: a visible view that loads
    // once and refreshes twice with success pays three times.
    pays = view.state.loaded && view.state.visible;
    info = InfoOf(view.state.format, adUnitId, "");
  }
  auto& events = ViewEvents(info.adFormat);
  if (!outcome.IsSuccess()) {
    Verbose(fmt::format("{} failed to load: {}", Describe(info.adFormat, adUnitId), outcome.code));
    events.OnAdLoadFailed.Raise(adUnitId, ErrorInfo{outcome.code, outcome.message});
    return;
  }
  Verbose(Describe(info.adFormat, adUnitId) + " loaded");
  // The loaded event comes before the payment, so a listener knows of the advert before its
  // revenue.
  events.OnAdLoaded.Raise(adUnitId, info);
  if (pays) events.OnAdRevenuePaid.Raise(adUnitId, info);
}

// Every format other than MRec gets the banner events, so callers should pass only the two view
// formats.
AdViewEvents& MaxSdkService::ViewEvents(AdFormat format) {
  return format == AdFormat::MRec ? events_.MRec : events_.Banner;
}

} // namespace sdk::applovin

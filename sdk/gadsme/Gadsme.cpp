/*
 * Tracks the camera and start flag of a simulated billboard SDK and passes injected impressions to
 * subscribers. RaiseImpression refuses until Init has run, then raises the event on the thread the
 * caller chose. The mutex covers only the flag and camera; the event is used outside it.
 */
#include "sdk/gadsme/Gadsme.hpp"

#include "sdk/MainThreadQueue.hpp"

namespace sdk::gadsme {

GadsmeService::GadsmeService() : SimulatedService("gadsme") {}

GadsmeService::~GadsmeService() { Thread().Stop(); }

void GadsmeService::Reset() {
  SimulatedService::Reset();
  impression_.Clear();
  std::lock_guard lock(mutex_);
  started_ = false;
  camera_.Reset();
}

void GadsmeService::SetMainCamera(engine::Ref<engine::Component> camera) {
  // An empty handle is recorded as JSON null, so clearing the camera is visible in the record.
  Record("SetMainCamera",
         {{"camera", camera ? nlohmann::ordered_json(camera->name()) : nlohmann::ordered_json()}});
  std::lock_guard lock(mutex_);
  camera_ = std::move(camera);
}

void GadsmeService::Init() {
  Record("Init");
  std::lock_guard lock(mutex_);
  started_ = true;
}

EventSubscription GadsmeService::SubscribeImpression(ImpressionHandler handler) {
  Record("SubscribeImpression");
  return impression_.Subscribe(std::move(handler));
}

void GadsmeService::UnsubscribeImpression(EventSubscription subscription) {
  Record("UnsubscribeImpression");
  impression_.Unsubscribe(subscription);
}

bool GadsmeService::Started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

engine::Ref<engine::Component> GadsmeService::MainCamera() const {
  std::lock_guard lock(mutex_);
  return camera_;
}

size_t GadsmeService::ImpressionSubscribers() const { return impression_.Count(); }

bool GadsmeService::RaiseImpression(const ImpressionData& impression, RaiseOn on) {
  // Started releases the mutex before returning, so a handler run under Caller can call MainCamera
  // or Started without deadlock.
  if (!Started()) return false;
  // The impression is captured by value because a posted raise may run after the caller's object
  // is gone.
  auto raise = [this, impression] { impression_.Raise(impression); };
  switch (on) {
  case RaiseOn::ServiceThread:
    Thread().Post(std::move(raise));
    break;
  case RaiseOn::MainThread:
    MainThreadQueue::Post(std::move(raise));
    break;
  case RaiseOn::Caller:
    raise();
    break;
  }
  // For the two posted routes, true means queued, not yet handled.
  return true;
}

GadsmeService& Service() {
  static GadsmeService service;
  return service;
}

} // namespace sdk::gadsme

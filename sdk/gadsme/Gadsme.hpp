#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "sdk/ServiceEvent.hpp"
#include "sdk/SimulatedService.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace sdk::gadsme {

struct AdFormat {
  std::string name;
};

// One billboard impression as the SDK reports it.
struct ImpressionData {
  std::optional<std::string> placementId;
  std::string currency = "USD";
  double netRevenue = 0;
  AdFormat adFormat;
};

// Where a raised impression reaches the subscribers.
enum class RaiseOn {
  ServiceThread, // the SDK's worker, threaded or held for Pump
  MainThread,    // through MainThreadQueue
  Caller,        // inside RaiseImpression
};

// The simulated in-game billboard SDK: the camera its billboards are measured against, its
// start, and the impression event. Impressions come only from the control surface, and only
// once the SDK has started.
class GadsmeService : public SimulatedService {
public:
  using ImpressionHandler = ServiceEvent<ImpressionData>::Handler;

  GadsmeService();
  ~GadsmeService() override;
  void Reset() override;

  // The camera is a component; an empty handle clears it. Main thread.
  void SetMainCamera(engine::Ref<engine::Component> camera);
  void Init();
  EventSubscription SubscribeImpression(ImpressionHandler handler);
  void UnsubscribeImpression(EventSubscription subscription);

  bool Started() const;
  engine::Ref<engine::Component> MainCamera() const;
  size_t ImpressionSubscribers() const;

  // Test and demo control: false, and nothing raised, before Init.
  bool RaiseImpression(const ImpressionData& impression, RaiseOn on = RaiseOn::ServiceThread);

private:
  ServiceEvent<ImpressionData> impression_;
  mutable std::mutex mutex_;
  bool started_ = false;
  engine::Ref<engine::Component> camera_;
};

GadsmeService& Service();

} // namespace sdk::gadsme

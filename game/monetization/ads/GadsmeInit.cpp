/*
 * Gives the billboard service its camera before initialising it, and passes on later camera
 * changes; both calls repeat on each start, while the revenue subscription is made once.
 */
#include "game/monetization/ads/GadsmeInit.hpp"

#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "sdk/gadsme/Gadsme.hpp"

void GadsmeInit::Start() {
  auto& gadsme = sdk::gadsme::Service();
  gadsme.SetMainCamera(mainCamera);
  gadsme.Init();
  // One report per impression: a reloaded scene's component adds no second handler.
  if (impressionSubscription) return;
  impressionSubscription =
      gadsme.SubscribeImpression([](const sdk::gadsme::ImpressionData& impression) {
        // Captures nothing, so it stays valid after the component that subscribed it is destroyed.
        AnalyticsManager::ReportRevenue_Gadsme(impression);
      });
}

void GadsmeInit::OnGamePhaseChange(engine::Camera* newCamera) {
  sdk::gadsme::Service().SetMainCamera(newCamera);
}

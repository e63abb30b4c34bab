#include "game/monetization/ads/GadsmeInit.hpp"

#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "sdk/gadsme/Gadsme.hpp"

void GadsmeInit::Start() {
  auto& gadsme = sdk::gadsme::Service();
  gadsme.SetMainCamera(mainCamera);
  gadsme.Init();
  // One report per impression: the handler belongs to this component and leaves with it, so a
  // reloaded scene does not add a second.
  impressionSubscription =
      gadsme.SubscribeImpression([](const sdk::gadsme::ImpressionData& impression) {
        AnalyticsManager::ReportRevenue_Gadsme(impression);
      });
}

void GadsmeInit::OnDestroy() {
  if (impressionSubscription) sdk::gadsme::Service().UnsubscribeImpression(*impressionSubscription);
}

void GadsmeInit::OnGamePhaseChange(engine::Camera* newCamera) {
  sdk::gadsme::Service().SetMainCamera(newCamera);
}

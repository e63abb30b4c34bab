#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/startup/SplashCallback.hpp"

#include <string>

// The start-up gate of the first scene. On the first run it shows the privacy-policy panel and
// waits, without a time limit, for the player to accept; on later runs it passes in the frame it
// starts. Passing arms the app-open advert's show-on-load, starts the kit's services and runs
// the callback. A missing panel template is logged and a plain accept screen drawn by the
// overlay stands in, so the policy can still be accepted.
class SplashManager : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<SplashManager>& t) {
    t.Field("Callback", &SplashManager::Callback)
        .Field("resourcePath", &SplashManager::resourcePath)
        .Field("ShowAppopenOnLoad", &SplashManager::ShowAppopenOnLoad);
  }

  engine::Ref<SplashCallback> Callback; // scene data
  std::string resourcePath = "Prefabs/PolicyPanel (Landscape)";
  bool ShowAppopenOnLoad = true;
  engine::Ref<engine::GameObject> PolicyPanel; // the panel of this run

protected:
  void Start() override;
  void OnGUI() override;

private:
  void ShowPolicyPanel();
  void Accept();
  void VisitWebsite();
  void OnPolicyAccepted();

  bool drawFallbackPanel = false;
};

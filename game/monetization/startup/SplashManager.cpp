#include "game/monetization/startup/SplashManager.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/GUI.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "game/monetization/services/MonetizationDebugger.hpp"
#include "game/monetization/startup/SplashPolicyPanel.hpp"

namespace {

engine::Ref<AdsManager> Facade(const engine::Object* context) {
  const auto ads = AdsManager::Instance();
  if (!ads) engine::Log::Error("SplashManager: there is no advert facade", context);
  return ads;
}

} // namespace

void SplashManager::Start() {
  if (AdConstants::PolicyAccepted()) {
    OnPolicyAccepted();
    return;
  }
  ShowPolicyPanel();
  // The hidden log switch, on runs that show the panel only.
  engine::GameObject::Create("MonetizationDebugger").AddComponent<MonetizationDebugger>();
}

void SplashManager::ShowPolicyPanel() {
  const auto panelTemplate = engine::Resources::Load(resourcePath);
  if (panelTemplate) {
    PolicyPanel = &engine::Instantiate(*panelTemplate);
    // The listeners outlive this call, so they capture a Ref and test it before use instead of
    // capturing a bare this.
    const engine::Ref<SplashManager> self(this);
    auto* panel = PolicyPanel->GetComponent<SplashPolicyPanel>();
    if (!panel)
      engine::Log::Error("SplashManager: the policy panel has no SplashPolicyPanel", this);
    else if (panel->SetListeners(
                 [self] {
                   if (self) self->Accept();
                 },
                 [self] {
                   if (self) self->VisitWebsite();
                 }))
      return;
  }
  // Reached when the template is missing, has no SplashPolicyPanel, or lacks its accept button. A
  // missing policy button alone does not lead here, as SetListeners still returns true.
  engine::Log::Error("SplashManager: no usable policy panel at '" + resourcePath +
                         "'; a plain accept screen stands in",
                     this);
  drawFallbackPanel = true;
}

void SplashManager::OnGUI() {
  if (!drawFallbackPanel) return;
  const float width = static_cast<float>(engine::Display::Width());
  const float height = static_cast<float>(engine::Display::Height());
  engine::GUI::Label({0, height * 0.2f, width, height * 0.2f}, "Privacy Policy");
  if (engine::GUI::Button({width * 0.3f, height * 0.5f, width * 0.4f, height * 0.1f},
                          "Read the Privacy Policy"))
    VisitWebsite();
  if (engine::GUI::Button({width * 0.3f, height * 0.65f, width * 0.4f, height * 0.1f}, "Accept"))
    Accept();
}

// The services start before the acceptance is stored.
void SplashManager::Accept() {
  drawFallbackPanel = false;
  OnPolicyAccepted();
  // The flag is written last, so a run that ends before this point asks again next time.
  AdConstants::AcceptPolicy();
  // Null when no template was loaded; a panel that was made but proved unusable is hidden here
  // too.
  if (PolicyPanel) PolicyPanel->SetActive(false);
}

void SplashManager::VisitWebsite() {
  if (const auto ads = Facade(this)) ads->VisitPrivacyPolicy();
}

void SplashManager::OnPolicyAccepted() {
  if (const auto ads = Facade(this)) {
    // Set before the networks start, so the choice is in place before they can load an advert.
    ads->SetAppOpenAutoShow(ShowAppopenOnLoad);
    ads->Initialize_AdNetworks();
  }
  // Without a callback the services have been started, but nothing here moves on from this scene.
  if (!Callback) return engine::Log::Error("SplashManager: Callback is not set", this);
  Callback->OnPolicyAccepted();
}

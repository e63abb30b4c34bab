/*
 * Shows and removes the no-internet popup through one function, Hide, driven by the source that
 * Visibility selects: a poll component added in Initialize, or the active-scene change, subscribed
 * to from OnEnable until OnDisable. Panel refers to the popup now up, and a new one is made only
 * while it is empty.
 */
#include "game/monetization/connectivity/InternetPanelManager.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/connectivity/CheckInternetOverTime.hpp"
#include "game/monetization/connectivity/NoInternetPanel.hpp"
#include "game/monetization/services/AdConstants.hpp"

void InternetPanelManager::Initialize() {
  if (Visibility != PopupStatus::OnUpdateLoop) return;
  auto& poll = gameObject().AddComponent<CheckInternetOverTime>();
  // Holds a Ref and looks it up at each call, so a report that comes after this manager is gone
  // does nothing.
  poll.SetCallback([manager = engine::Ref<InternetPanelManager>(this)](bool online) {
    if (InternetPanelManager* self = manager.Get()) self->Hide(online);
  });
}

// This mode works without Initialize.
void InternetPanelManager::OnEnable() {
  if (Visibility != PopupStatus::OnSceneChange) return;
  sceneChangedSubscription = engine::SceneManager::activeSceneChanged().Connect(
      [this](engine::SceneInfo, engine::SceneInfo) { Hide(AdConstants::InternetAvailable()); });
}

void InternetPanelManager::OnDisable() {
  if (!sceneChangedSubscription) return;
  engine::SceneManager::activeSceneChanged().Disconnect(*sceneChangedSubscription);
  sceneChangedSubscription.reset();
}

// A missing template yields no popup; the engine has logged why, and the next offline report
// tries again.
void InternetPanelManager::Hide(bool internetStatus) {
  // True means online and removes the popup; despite the method's name, false is what shows it.
  if (internetStatus) {
    if (Panel) engine::Destroy(*Panel);
    Panel = nullptr;
    return;
  }
  // The setting is read at each offline report, so remote settings that arrive late count from the
  // next report on.
  if (!AdsManager::RemoteSettings().ShowInternetPopup || Panel) return;
  const auto popupTemplate = engine::Resources::Load(resourcePath);
  if (!popupTemplate) return;
  engine::GameObject& popup = engine::Instantiate(*popupTemplate);
  // Keeps the popup through scene loads, so it stays up until an online report removes it.
  engine::DontDestroyOnLoad(popup);
  Panel = &popup;
  if (auto* panel = popup.GetComponent<NoInternetPanel>()) panel->Manager = this;
}

#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/ads/InternetPanelBase.hpp"

#include <optional>
#include <string>

// Decides when the no-internet popup is shown: never, at each change of the active scene, or
// from a once-a-second poll. It shows the popup while the device is offline (and the remote
// settings allow it) and takes it away once the device is back online.
class InternetPanelManager : public InternetPanelBase {
public:
  enum class PopupStatus {
    NeverShow = 0,
    OnUpdateLoop = 1,
    OnSceneChange = 2,
  };

  static void Describe(engine::TypeInfo<InternetPanelManager>& t) {
    t.Field("Visibility", &InternetPanelManager::Visibility)
        .Field("resourcePath", &InternetPanelManager::resourcePath)
        .Method("Initialize", &InternetPanelManager::Initialize);
  }

  // Once, when the kit's services start: the poll starts in the poll mode; the other modes
  // need nothing here.
  void Initialize() override;
  // True takes the popup away; false shows it when allowed and none is shown.
  void Hide(bool internetStatus);

  // The popup while it is shown.
  engine::Ref<engine::GameObject> Panel;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  PopupStatus Visibility = PopupStatus::OnSceneChange; // scene data
  std::string resourcePath = "Prefabs/InternetPanel";  // scene data
  std::optional<int> sceneChangedSubscription;
};

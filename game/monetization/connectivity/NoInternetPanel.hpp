#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

class InternetPanelManager;

// The no-internet popup: while it is shown the game's time, its audio and the banner adverts
// stand still; its retry button closes it once the device is online again, or says there is
// still no connection (or opens the Wi-Fi picker, by the device's language).
class NoInternetPanel : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<NoInternetPanel>& t) {
    t.Field("PauseTimeScale", &NoInternetPanel::PauseTimeScale)
        .Field("MuteAudioListner", &NoInternetPanel::MuteAudioListner)
        .Method("Panel_RetryBtn", &NoInternetPanel::Panel_RetryBtn);
  }

  void Panel_RetryBtn();

  // The manager that showed the popup; the retry takes the popup away through it.
  engine::Ref<InternetPanelManager> Manager;

protected:
  void Start() override;
  void OnDestroy() override;

private:
  void PauseBackground(bool pause) const;
  static void OpenWifiPicker();

  bool PauseTimeScale = true;   // template data
  bool MuteAudioListner = true; // template data
  bool shown = false;           // its start ran: only then is there anything to undo
};

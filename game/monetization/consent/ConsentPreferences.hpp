#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"

#include <cstdint>
#include <optional>
#include <string>

// The privacy-options button of an interface screen: shown only while the consent service says
// privacy options are required. It reopens the consent choices behind a loading overlay and
// pushes the new choices to the advert and analytics services at once. A form that never
// answers takes the overlay down after ten seconds of unscaled time.
class ConsentPreferences : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<ConsentPreferences>& t) {
    t.Field("LoadingPanel", &ConsentPreferences::LoadingPanel)
        .Field("SettingsBtn", &ConsentPreferences::SettingsBtn)
        .Method("OpenSettings", &ConsentPreferences::OpenSettings);
  }

  // Bound to SettingsBtn in the scene data.
  void OpenSettings();

  engine::Ref<engine::GameObject> LoadingPanel; // scene data
  engine::Ref<engine::Button> SettingsBtn;      // scene data

protected:
  void Start() override;

private:
  void SetActiveBtn();
  void OnFormClosed(std::uint64_t form, const std::optional<std::string>& message);
  engine::Routine CloseUnansweredForm();
  void ShowLoading(bool shown);

  std::uint64_t formsOpened = 0; // an answer of an older form leaves the overlay alone
  engine::RoutineHandle formTimer;
};

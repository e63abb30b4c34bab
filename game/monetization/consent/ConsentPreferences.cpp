/*
 * Drives the privacy-options button and its loading overlay. OpenSettings raises the overlay,
 * starts a timer and requests the form; the answer is posted to the main thread, where
 * OnFormClosed handles it. The formsOpened counter ties each answer to its request.
 */
#include "game/monetization/consent/ConsentPreferences.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/consent/ConsentFacade.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"

namespace {
constexpr double UnansweredFormSeconds = 10;
} // namespace

void ConsentPreferences::Start() { SetActiveBtn(); }

void ConsentPreferences::SetActiveBtn() {
  if (!SettingsBtn) return engine::Log::Error("ConsentPreferences: SettingsBtn is not set", this);
  AdmobConsentController* consent = ConsentFacade::Controller();
  SettingsBtn->gameObject().SetActive(consent && consent->PrivacyOptionsRequired());
}

void ConsentPreferences::OpenSettings() {
  AdmobConsentController* consent = ConsentFacade::Controller();
  if (!consent)
    return engine::Log::Error("ConsentPreferences: no advert facade with a consent controller",
                              this);
  // If form 1 times out and the player opens form 2, a late answer to form 1 carries 1 against a
  // counter of 2: its choices are applied, but the overlay and timer of form 2 stay.
  const std::uint64_t form = ++formsOpened;
  ShowLoading(true);
  // A timer left from an earlier press would take down the new overlay too soon.
  StopRoutine(formTimer);
  formTimer = StartRoutine(CloseUnansweredForm());
  consent->ShowPrivacyOptionsForm(
      [self = engine::Ref<ConsentPreferences>(this), form](const std::optional<std::string>& m) {
        // The Ref is resolved on the main thread, because the component may be destroyed while the
        // form is open.
        ThreadDispatcher::Enqueue([self, form, m] {
          if (auto* alive = self.Get()) alive->OnFormClosed(form, m);
        });
      });
}

// Main thread. An answer that comes after the overlay was taken down still applies the choices.
void ConsentPreferences::OnFormClosed(std::uint64_t form,
                                      const std::optional<std::string>& message) {
  if (form == formsOpened) {
    StopRoutine(formTimer);
    ShowLoading(false);
  }
  SetActiveBtn();
  if (message) {
    MonetizationLogger::LogError("Failed to show privacy options with error : " + *message);
    return;
  }
  if (ConsentFacade::ApplyConsentSettings) ConsentFacade::ApplyConsentSettings();
}

engine::Routine ConsentPreferences::CloseUnansweredForm() {
  co_await engine::UnscaledSeconds(UnansweredFormSeconds);
  ShowLoading(false);
  SetActiveBtn();
  MonetizationLogger::LogError("Failed to show privacy options with error : no answer within 10 "
                               "seconds");
}

void ConsentPreferences::ShowLoading(bool shown) {
  if (LoadingPanel) LoadingPanel->SetActive(shown);
}

/*
 * Gathers advertising consent through a chain of service callbacks that ends in stored flags and
 * one completion. An update answer either completes the gathering outright or requests the form,
 * whose answer is turned into flags from the TCF strings. Meanwhile the main thread's waiting
 * routine counts frames against a limit and may complete the gathering itself. Both sides meet in
 * one shared Gathering, whose atomics and two mutexes decide which outcome counts. GatherConsent
 * has to run before WaitForConsentForm, which ends at once when nothing is loading.
 */
#include "game/monetization/consent/AdmobConsentController.hpp"

#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/monetization/consent/ConsentFacade.hpp"
#include "game/monetization/consent/DefaultPreferences.hpp"
#include "game/monetization/services/MonetizationLogger.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"

#include <array>
#include <fmt/format.h>

namespace {

using sdk::consent::FormError;

constexpr const char* InitializeAdsKey = "UMP_initializeAds";
// FirebaseManager reads this flag through its own copy of the key, also with default 1, so both
// places must change together.
constexpr const char* PersonalizedKey = "UMP_isPersonalized";
constexpr const char* EurAreaKey = "UMP_isEurArea";

constexpr float FormWaitSeconds = 10;

bool StoredFlag(const char* key, int defaultValue) {
  return engine::Prefs::GetInt(key, defaultValue) == 1;
}
void StoreFlag(const char* key, bool value) { engine::Prefs::SetInt(key, value ? 1 : 0); }

sdk::consent::ConsentService& Consent() { return sdk::consent::Service(); }

} // namespace

// --- The gathering -----------------------------------------------------------------------------

void AdmobConsentController::GatherConsent(bool debugConsent, bool targetUnderAge,
                                           Callback onComplete) {
  {
    std::lock_guard lock(gathering->mutex);
    gathering->m_OnComplete = std::move(onComplete);
  }
  // Both flags are set before the request goes out: set afterwards, they could overwrite an answer
  // that had already arrived and leave the routine waiting for its time limit.
  gathering->completed = false;
  gathering->isLoading = true;
  Consent().Update(GetRequestParameters(debugConsent, targetUnderAge),
                   [gathering = gathering](const std::optional<FormError>& error) {
                     OnUpdateAnswered(gathering, error);
                   });
}

sdk::consent::ConsentRequestParameters
AdmobConsentController::GetRequestParameters(bool debugConsent, bool targetUnderAge) const {
  sdk::consent::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = targetUnderAge;
  if (debugConsent) parameters.consentDebugSettings = GetDebugSettings();
  return parameters;
}

sdk::consent::ConsentDebugSettings AdmobConsentController::GetDebugSettings() const {
  return {sdk::consent::DebugGeography::EEA, {TestDeviceID}};
}

// Service thread.
void AdmobConsentController::OnUpdateAnswered(const std::shared_ptr<Gathering>& gathering,
                                              const std::optional<FormError>& error) {
  if (error) {
    DenyUntilGathered();
    gathering->Complete("Consent UpdateError : " + error->message, false);
    return;
  }
  if (Consent().CanRequestAds()) {
    // The flags stay as stored: they may hold a refusal the player made after an earlier failure.
    gathering->Complete(std::nullopt, true);
    return;
  }
  // The count restarts with the longer limit, so a form requested 3 seconds into the wait leaves
  // the player until about second 13.
  gathering->timeout = 0;
  gathering->duration = FormWaitSeconds;
  // An app-open advert must not cover the form.
  ThreadDispatcher::Enqueue([] {
    if (ConsentFacade::SetAppOpenAutoShow) ConsentFacade::SetAppOpenAutoShow(false);
  });
  Consent().LoadAndShowConsentFormIfRequired(
      [gathering](const std::optional<FormError>& formError) {
        OnFormAnswered(gathering, formError);
      });
}

// Service thread. A form answered after the time limit still stores the player's choices.
void AdmobConsentController::OnFormAnswered(const std::shared_ptr<Gathering>& gathering,
                                            const std::optional<FormError>& error) {
  if (error) {
    DenyUntilGathered();
    gathering->Complete("Consent ShowError : " + error->message, false);
    return;
  }
  // Flags come before completion, so the callback already finds the new choices stored. Complete
  // takes the other mutex, hence no deadlock with this one.
  std::lock_guard lock(gathering->outcome);
  CheckPurposeConsent();
  gathering->Complete(std::nullopt, true);
}

void AdmobConsentController::DenyUntilGathered() {
  // A choice from an ended gathering survives a failed update, for example on a start without a
  // connection. Without one, false must be written explicitly, because an unset personalised flag
  // reads as true.
  if (StoredFlag(InitializeAdsKey, 0)) return;
  StoreFlag(EurAreaKey, false);
  StoreFlag(PersonalizedKey, false);
}

void AdmobConsentController::Gathering::Complete(const std::optional<std::string>& message,
                                                 bool gathered) {
  // A form answered after an earlier outcome is still a gathering that ended: later starts need
  // not wait for it.
  if (completed.exchange(true)) {
    if (gathered) engine::Prefs::SetInt(InitializeAdsKey, 1);
    return;
  }
  Callback callback;
  {
    // The callback is copied under the lock but run outside it, so it can call GatherConsent,
    // which takes the same mutex.
    std::lock_guard lock(mutex);
    callback = m_OnComplete;
  }
  if (callback) callback(message);
  if (gathered) engine::Prefs::SetInt(InitializeAdsKey, 1);
  // Cleared last: the waiting routine goes on only after the callback has run and the ended
  // gathering is stored.
  isLoading = false;
}

engine::Routine AdmobConsentController::WaitForConsentForm() {
  // The routine's own reference keeps the state alive across its suspensions.
  const auto state = gathering;
  while (state->isLoading) {
    state->timeout.fetch_add(engine::Time::UnscaledDeltaTime());
    if (state->timeout <= state->duration) {
      co_await engine::NextFrame();
      continue;
    }
    TimeOut(*state);
    co_return;
  }
}

// An answer that came just before keeps its flags; one that comes after stores its own.
void AdmobConsentController::TimeOut(Gathering& state) {
  std::lock_guard lock(state.outcome);
  // An answer may have completed between the routine's last check and this lock.
  if (state.completed) return;
  StoreFlag(EurAreaKey, false);
  StoreFlag(PersonalizedKey, false);
  // Although a message is passed, the time limit counts as an ended gathering, so CanInitializeAds
  // becomes true.
  state.Complete(fmt::format("Consent Timeout : Failed to get consent info within {} seconds.",
                             static_cast<int>(state.duration)),
                 true);
}

// --- Flags -------------------------------------------------------------------------------------

bool AdmobConsentController::CanInitializeAds() const { return StoredFlag(InitializeAdsKey, 0); }
bool AdmobConsentController::isPersonalized() { return StoredFlag(PersonalizedKey, 1); }
bool AdmobConsentController::isEurArea() { return StoredFlag(EurAreaKey, 0); }

bool AdmobConsentController::PrivacyOptionsRequired() const {
  return Consent().GetPrivacyOptionsRequirementStatus() ==
         sdk::consent::PrivacyOptionsRequirementStatus::Required;
}

// Purposes 1, 2, 3, 4, 7, 9 and 10 must all be consented; the others are not looked at.
void AdmobConsentController::CheckPurposeConsent() {
  auto& preferences = DefaultPreferences::Store();
  const std::string purposes = preferences.GetString("IABTCF_PurposeConsents", "");
  const int gdprApplies = preferences.GetInt("IABTCF_gdprApplies", 0);
  MonetizationLogger::Log(
      fmt::format("PurposeConsents = {}, gdprApplies = {}", purposes, gdprApplies));
  StoreFlag(EurAreaKey, gdprApplies == 1);
  bool personalized = false;
  // Position 9 is the highest one read; a missing or shorter string stores not personalised.
  if (purposes.size() >= 10) {
    // Purpose n sits at position n - 1. "1111001011" yields "1111111" and personalises;
    // "1110001011" lacks purpose 4, yields "1110111" and does not.
    static constexpr std::array positions{0, 1, 2, 3, 6, 8, 9};
    std::string aquired;
    for (const int position : positions)
      aquired += purposes[position];
    personalized = CompareStringWithChars("1111111", aquired);
  }
  StoreFlag(PersonalizedKey, personalized);
}

bool AdmobConsentController::CompareStringWithChars(const std::string& consent,
                                                    const std::string& aquired) {
  return consent == aquired;
}

// --- Privacy options ---------------------------------------------------------------------------

void AdmobConsentController::ShowPrivacyOptionsForm(Callback onComplete) {
  // The answer captures only the callback, which must not be empty, and needs no live component.
  // On an error the stored flags stay unchanged.
  Consent().ShowPrivacyOptionsForm(
      [onComplete = std::move(onComplete)](const std::optional<FormError>& error) {
        if (error) return onComplete(error->message);
        CheckPurposeConsent();
        onComplete(std::nullopt);
      });
}

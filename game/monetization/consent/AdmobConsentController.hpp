#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "sdk/consent/ConsentService.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Consent for personalised advertising. A gathering asks the consent service for the consent
// information, shows its form when the service says consent is required, and derives from the
// TCF values the service leaves in the default preferences whether adverts may be personalised
// and whether the GDPR applies; both are stored, and so is the end of the first gathering, after
// which starts no longer wait for consent. A failed update or form is never taken for consent:
// until a gathering succeeds the flags say not personalised, not in the EEA.
// The service answers on its own thread; the answers only store flags (the settings store is
// thread-safe), post the app-open switch to the main thread and complete the gathering, once.
class AdmobConsentController : public engine::Behaviour {
public:
  // The failure message, or none on success.
  using Callback = std::function<void(const std::optional<std::string>&)>;

  static void Describe(engine::TypeInfo<AdmobConsentController>& t) {
    t.Field("TestDeviceID", &AdmobConsentController::TestDeviceID);
  }

  // Main thread. Starts the gathering and returns at once; `onComplete` hears its outcome once,
  // from whichever of the service's answer and the waiting routine's time limit comes first.
  void GatherConsent(bool debugConsent, bool targetUnderAge, Callback onComplete);
  // The wait of a first start: ends when the gathering completes, or after 5 seconds of unscaled
  // time (10 from the moment the form is requested), leaving not personalised, not in the EEA.
  engine::Routine WaitForConsentForm();

  // A gathering has ended on this device (stored "UMP_initializeAds" is 1).
  bool CanInitializeAds() const;
  static bool isPersonalized();
  static bool isEurArea();
  bool PrivacyOptionsRequired() const;

  // Shows the privacy-options form; the answer (none, or the service's message) reaches
  // `onComplete` on the service's thread, after the new choices are stored.
  void ShowPrivacyOptionsForm(Callback onComplete);

  // The consent service's hashed id of the developer's test device (32 hex digits and '_'),
  // sent only when debug consent is asked for.
  std::string TestDeviceID;

private:
  // What the service's answers share with the main thread; it outlives the component, so a
  // late answer finds it.
  struct Gathering {
    std::atomic<float> timeout{0};  // unscaled seconds the wait has counted
    std::atomic<float> duration{5}; // its limit; 10 once the form is requested
    std::atomic<bool> isLoading{false};
    std::atomic<bool> completed{false};
    std::mutex mutex;
    Callback m_OnComplete;
    // Held while an outcome writes its flags and completes, so a form answer and the time limit
    // never interleave their writes.
    std::mutex outcome;

    // The first completion runs the caller's callback, then the completion step; a later outcome
    // that gathered consent only marks the gathering as ended.
    void Complete(const std::optional<std::string>& message, bool gathered);
  };

  sdk::consent::ConsentRequestParameters GetRequestParameters(bool debugConsent,
                                                              bool targetUnderAge) const;
  sdk::consent::ConsentDebugSettings GetDebugSettings() const;
  static void OnUpdateAnswered(const std::shared_ptr<Gathering>& gathering,
                               const std::optional<sdk::consent::FormError>& error);
  static void OnFormAnswered(const std::shared_ptr<Gathering>& gathering,
                             const std::optional<sdk::consent::FormError>& error);
  // A failure before any gathering ended: not personalised, not in the EEA.
  static void DenyUntilGathered();
  static void TimeOut(Gathering& state);
  static void CheckPurposeConsent();
  static bool CompareStringWithChars(const std::string& consent, const std::string& aquired);

  std::shared_ptr<Gathering> gathering = std::make_shared<Gathering>();
};

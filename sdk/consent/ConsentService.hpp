#pragma once
#include "sdk/SimulatedService.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::consent {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

const char* ToString(ConsentStatus status);
const char* ToString(DebugGeography geography);

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> consentDebugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

// Every answer of the service: no error, or the error.
using ConsentAnswer = std::function<void(const std::optional<FormError>&)>;

// The app's default preferences, where the service leaves the IAB TCF values for the app to read.
class DefaultPreferences {
public:
  virtual ~DefaultPreferences() = default;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
};

// The simulated consent service. The information update, the consent form and the
// privacy-options form answer on the service thread as scripted under "Update",
// "LoadAndShowConsentFormIfRequired" and "ShowPrivacyOptionsForm" (delay, error, never);
// RepeatNextAnswer makes the next answer of a call come a second time, later. The device is
// outside the EEA until SetInEea, or a request's debug geography, says otherwise. There consent
// is required until a form is answered; the answer writes the player's purpose choices
// ("IABTCF_PurposeConsents") and "IABTCF_gdprApplies" = 1 into the default preferences.
// Like the real service, it keeps the device's consent in the data folder ("consent.json": the
// status, whether the device was in the EEA, whether a form was answered): a start after an
// answered form reports Obtained before and after its update, with no form. A record that does not
// read counts as none, with a warning. Without a data folder the consent lives as long as the
// process. Any thread.
class ConsentService : public SimulatedService {
public:
  ConsentService();
  ~ConsentService() override;
  // Forgets the script and the consent in memory, as a new process does: the next use reads the
  // stored consent of the data folder again. The default preferences stay connected.
  void Reset() override;

  void Update(const ConsentRequestParameters& parameters, ConsentAnswer answer);
  bool CanRequestAds() const;
  ConsentStatus GetConsentStatus() const;
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const;
  // Answers at once, without a form, when consent is not required.
  void LoadAndShowConsentFormIfRequired(ConsentAnswer answer);
  void ShowPrivacyOptionsForm(ConsentAnswer answer);
  // The consent forms shown in this process (privacy-options forms not counted).
  int FormsShown() const;

  // Wiring: where the TCF values go (the platform's default preferences store).
  void SetDefaultPreferences(std::shared_ptr<DefaultPreferences> preferences);

  // Test control.
  void SetInEea(bool inEea);
  // What the player picks in a form: one '0' or '1' per purpose, purpose 1 first.
  void SetPurposeConsents(std::string purposeConsents);
  // The "IABTCF_gdprApplies" a form leaves; 1 unless set.
  void SetGdprApplies(int gdprApplies);
  // The next answer of `call` comes again, as `second`, once its own delay has passed.
  void RepeatNextAnswer(const std::string& call, Outcome second);

private:
  // Answers as scripted, and a second time when a repeat is armed; `onSuccess` runs on the service
  // thread before each successful answer.
  void Deliver(const std::string& call, ConsentAnswer answer, std::function<void()> onSuccess);
  void Settle(bool inEea);
  void AnswerForm();
  // The stored consent, read once a process on first use. Both with mutex_ held.
  void LoadLocked() const;
  void StoreLocked() const;

  mutable std::mutex mutex_;
  std::shared_ptr<DefaultPreferences> preferences_;
  std::map<std::string, Outcome> repeats_;
  bool inEea_ = false;
  int formsShown_ = 0;
  std::string purposeConsents_ = "1111111111";
  int gdprApplies_ = 1;
  // The device's consent; the first reader of a process, const or not, loads it from the store.
  mutable bool loaded_ = false;
  mutable bool obtained_ = false;
  mutable ConsentStatus status_ = ConsentStatus::Unknown;
  mutable PrivacyOptionsRequirementStatus privacyOptions_ =
      PrivacyOptionsRequirementStatus::Unknown;
};

ConsentService& Service();

} // namespace sdk::consent

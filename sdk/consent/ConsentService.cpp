#include "sdk/consent/ConsentService.hpp"

#include <array>

namespace sdk::consent {
namespace {

constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";
constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";

} // namespace

const char* ToString(ConsentStatus status) {
  static constexpr std::array names{"Unknown", "NotRequired", "Required", "Obtained"};
  return names.at(static_cast<size_t>(status));
}

const char* ToString(DebugGeography geography) {
  static constexpr std::array names{"Disabled", "EEA", "NotEEA"};
  return names.at(static_cast<size_t>(geography));
}

ConsentService::ConsentService() : SimulatedService("consent") {}

ConsentService::~ConsentService() { Thread().Stop(); }

void ConsentService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  repeats_.clear();
  inEea_ = false;
  obtained_ = false;
  purposeConsents_ = "1111111111";
  gdprApplies_ = 1;
  status_ = ConsentStatus::Unknown;
  privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;
}

void ConsentService::Update(const ConsentRequestParameters& parameters, ConsentAnswer answer) {
  nlohmann::ordered_json args{{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}};
  std::optional<bool> debugEea;
  if (const auto& debug = parameters.consentDebugSettings) {
    args["debugGeography"] = ToString(debug->debugGeography);
    args["testDeviceHashedIds"] = debug->testDeviceHashedIds;
    if (debug->debugGeography != DebugGeography::Disabled)
      debugEea = debug->debugGeography == DebugGeography::EEA;
  }
  Record("Update", std::move(args));
  Deliver("Update", std::move(answer), [this, debugEea] {
    bool inEea = false;
    {
      std::lock_guard lock(mutex_);
      inEea = debugEea.value_or(inEea_);
    }
    Settle(inEea);
  });
}

void ConsentService::Settle(bool inEea) {
  std::lock_guard lock(mutex_);
  status_ = !inEea ? ConsentStatus::NotRequired
                   : (obtained_ ? ConsentStatus::Obtained : ConsentStatus::Required);
  privacyOptions_ = inEea ? PrivacyOptionsRequirementStatus::Required
                          : PrivacyOptionsRequirementStatus::NotRequired;
}

bool ConsentService::CanRequestAds() const {
  std::lock_guard lock(mutex_);
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

ConsentStatus ConsentService::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

PrivacyOptionsRequirementStatus ConsentService::GetPrivacyOptionsRequirementStatus() const {
  std::lock_guard lock(mutex_);
  return privacyOptions_;
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentAnswer answer) {
  Record("LoadAndShowConsentFormIfRequired");
  if (GetConsentStatus() != ConsentStatus::Required) {
    Thread().Post([answer = std::move(answer)] { answer(std::nullopt); });
    return;
  }
  Deliver("LoadAndShowConsentFormIfRequired", std::move(answer), [this] { AnswerForm(); });
}

void ConsentService::ShowPrivacyOptionsForm(ConsentAnswer answer) {
  Record("ShowPrivacyOptionsForm");
  Deliver("ShowPrivacyOptionsForm", std::move(answer), [this] { AnswerForm(); });
}

void ConsentService::AnswerForm() {
  std::shared_ptr<DefaultPreferences> preferences;
  std::string purposes;
  int gdprApplies = 1;
  {
    std::lock_guard lock(mutex_);
    obtained_ = true;
    status_ = ConsentStatus::Obtained;
    preferences = preferences_;
    purposes = purposeConsents_;
    gdprApplies = gdprApplies_;
  }
  if (!preferences) return;
  preferences->SetString(PurposeConsentsKey, purposes);
  preferences->SetInt(GdprAppliesKey, gdprApplies);
}

void ConsentService::Deliver(const std::string& call, ConsentAnswer answer,
                             std::function<void()> onSuccess) {
  auto respond = [answer = std::move(answer), onSuccess = std::move(onSuccess)](const Outcome& o) {
    if (!o.IsSuccess()) return answer(FormError{o.code, o.message});
    onSuccess();
    answer(std::nullopt);
  };
  const Outcome first = Script().Next(call);
  if (!first.IsNever()) Thread().Post([respond, first] { respond(first); }, first.delay);
  std::optional<Outcome> second;
  {
    std::lock_guard lock(mutex_);
    if (auto found = repeats_.find(call); found != repeats_.end()) {
      second = found->second;
      repeats_.erase(found);
    }
  }
  if (second && !second->IsNever())
    Thread().Post([respond, second = *second] { respond(second); }, first.delay + second->delay);
}

void ConsentService::SetDefaultPreferences(std::shared_ptr<DefaultPreferences> preferences) {
  std::lock_guard lock(mutex_);
  preferences_ = std::move(preferences);
}

void ConsentService::SetInEea(bool inEea) {
  std::lock_guard lock(mutex_);
  inEea_ = inEea;
}

void ConsentService::SetPurposeConsents(std::string purposeConsents) {
  std::lock_guard lock(mutex_);
  purposeConsents_ = std::move(purposeConsents);
}

void ConsentService::SetGdprApplies(int gdprApplies) {
  std::lock_guard lock(mutex_);
  gdprApplies_ = gdprApplies;
}

void ConsentService::RepeatNextAnswer(const std::string& call, Outcome second) {
  std::lock_guard lock(mutex_);
  repeats_[call] = std::move(second);
}

ConsentService& Service() {
  static ConsentService service;
  return service;
}

} // namespace sdk::consent

/*
 * Answers consent requests as scripted and keeps the device's status in a small JSON record.
 * Deliver carries the scripted answers: on success it first runs a step that changes the state,
 * Settle for an update or AnswerForm for a form, and then calls the caller back. The state is
 * guarded by mutex_ and read from the record once, so whatever uses the status calls LoadLocked
 * first. LoadAndShowConsentFormIfRequired shows a form only when an update or the stored record
 * has left the status at Required.
 */
#include "sdk/consent/ConsentService.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "sdk/DataFolder.hpp"

#include <algorithm>
#include <array>

namespace sdk::consent {
namespace {

constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";
constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";
constexpr const char* StoreFile = "consent.json";
// The order must follow ConsentStatus, since the index is the enum value both ways: "Required" is
// at index 2 and becomes ConsentStatus::Required. The names are also written to the record, so a
// renamed one makes existing records unreadable.
constexpr std::array StatusNames{"Unknown", "NotRequired", "Required", "Obtained"};

std::optional<ConsentStatus> StatusNamed(const nlohmann::ordered_json& name) {
  if (!name.is_string()) return std::nullopt;
  const auto found = std::ranges::find(StatusNames, name.get<std::string>());
  if (found == StatusNames.end()) return std::nullopt;
  return static_cast<ConsentStatus>(found - StatusNames.begin());
}

} // namespace

const char* ToString(ConsentStatus status) { return StatusNames.at(static_cast<size_t>(status)); }

const char* ToString(DebugGeography geography) {
  static constexpr std::array names{"Disabled", "EEA", "NotEEA"};
  return names.at(static_cast<size_t>(geography));
}

ConsentService::ConsentService() : SimulatedService("consent") {}

// Stops the thread while the members its tasks use still exist; the base destructor runs only
// after they are gone.
ConsentService::~ConsentService() { Thread().Stop(); }

// The values repeat the member initialisers in the header, so change both together. The stored
// record is not touched.
void ConsentService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  repeats_.clear();
  inEea_ = false;
  loaded_ = false;
  obtained_ = false;
  formsShown_ = 0;
  purposeConsents_ = "1111111111";
  gdprApplies_ = 1;
  status_ = ConsentStatus::Unknown;
  privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;
}

void ConsentService::Update(const ConsentRequestParameters& parameters, ConsentAnswer answer) {
  nlohmann::ordered_json args{{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}};
  // Stays empty without debug settings or with Disabled, and then inEea_ decides. NotEEA gives
  // false, which overrides an inEea_ of true.
  std::optional<bool> debugEea;
  if (const auto& debug = parameters.consentDebugSettings) {
    args["debugGeography"] = ToString(debug->debugGeography);
    args["testDeviceHashedIds"] = debug->testDeviceHashedIds;
    if (debug->debugGeography != DebugGeography::Disabled)
      debugEea = debug->debugGeography == DebugGeography::EEA;
  }
  Record("Update", std::move(args));
  // inEea_ is read when the answer is delivered, so a SetInEea during the delay still counts. The
  // inner block ends before Settle because Settle locks mutex_ itself and std::mutex is not
  // recursive.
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
  // Without this load, a device that answered a form in an earlier process would become Required
  // and have its record overwritten.
  LoadLocked();
  status_ = !inEea ? ConsentStatus::NotRequired
                   : (obtained_ ? ConsentStatus::Obtained : ConsentStatus::Required);
  privacyOptions_ = inEea ? PrivacyOptionsRequirementStatus::Required
                          : PrivacyOptionsRequirementStatus::NotRequired;
  StoreLocked();
}

void ConsentService::LoadLocked() const {
  if (loaded_) return;
  // Set before the read, so a missing or unreadable record is tried, and warned about, only once.
  loaded_ = true;
  const auto text = ReadDataFile(StoreFile);
  if (!text) return;
  const auto record = engine::ParseJson(*text).value_or(nullptr);
  const auto field = [&record](const char* key) {
    return record.is_object() && record.contains(key) ? record[key] : nullptr;
  };
  const auto status = StatusNamed(field("consentStatus"));
  const auto eea = field("eea");
  const auto answered = field("formAnswered");
  // Text that does not parse becomes null and fails here too. All three fields are checked before
  // the first assignment, so a half-valid record changes nothing.
  if (!status || !eea.is_boolean() || !answered.is_boolean()) {
    engine::Log::Warning(std::string(StoreFile) +
                         " does not read as a consent record; the device has no consent yet");
    return;
  }
  status_ = *status;
  obtained_ = answered.get<bool>();
  if (status_ != ConsentStatus::Unknown)
    privacyOptions_ = eea.get<bool>() ? PrivacyOptionsRequirementStatus::Required
                                      : PrivacyOptionsRequirementStatus::NotRequired;
}

void ConsentService::StoreLocked() const {
  const nlohmann::ordered_json record{
      {"consentStatus", ToString(status_)},
      {"eea", privacyOptions_ == PrivacyOptionsRequirementStatus::Required},
      {"formAnswered", obtained_}};
  WriteDataFile(StoreFile, record.dump());
}

// Unknown counts as no, so adverts wait for a first update or a stored status.
bool ConsentService::CanRequestAds() const {
  const ConsentStatus status = GetConsentStatus();
  return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

ConsentStatus ConsentService::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  LoadLocked();
  return status_;
}

PrivacyOptionsRequirementStatus ConsentService::GetPrivacyOptionsRequirementStatus() const {
  std::lock_guard lock(mutex_);
  LoadLocked();
  return privacyOptions_;
}

int ConsentService::FormsShown() const {
  std::lock_guard lock(mutex_);
  return formsShown_;
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentAnswer answer) {
  Record("LoadAndShowConsentFormIfRequired");
  // Unknown takes this path as well: without an update or a record the caller gets a success and
  // no form.
  if (GetConsentStatus() != ConsentStatus::Required) {
    Thread().Post([answer = std::move(answer)] { answer(std::nullopt); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Counted before the answer, so a form whose scripted answer is an error or never still
    // counts.
    ++formsShown_;
  }
  Deliver("LoadAndShowConsentFormIfRequired", std::move(answer), [this] { AnswerForm(); });
}

void ConsentService::ShowPrivacyOptionsForm(ConsentAnswer answer) {
  Record("ShowPrivacyOptionsForm");
  Deliver("ShowPrivacyOptionsForm", std::move(answer), [this] { AnswerForm(); });
}

// The record is stored even when no preferences are connected. The preferences are written after
// the unlock, so their code may call this service, and the copied shared_ptr keeps them alive if
// SetDefaultPreferences replaces them meanwhile.
void ConsentService::AnswerForm() {
  std::shared_ptr<DefaultPreferences> preferences;
  std::string purposes;
  int gdprApplies = 1;
  {
    std::lock_guard lock(mutex_);
    LoadLocked();
    obtained_ = true;
    status_ = ConsentStatus::Obtained;
    StoreLocked();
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
  // An error skips onSuccess and leaves the consent as it was. On success the state changes first,
  // so a callback that asks CanRequestAds sees the new status.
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
    // A repeat is used up by the next call of its name, even if the first answer never comes.
    if (auto found = repeats_.find(call); found != repeats_.end()) {
      second = found->second;
      repeats_.erase(found);
    }
  }
  // The delays add up: a first delay of 2 seconds and a second of 3 bring the repeat at 5.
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

// The name must match the one given to Deliver, such as "Update". Arming the same call again
// replaces the waiting repeat.
void ConsentService::RepeatNextAnswer(const std::string& call, Outcome second) {
  std::lock_guard lock(mutex_);
  repeats_[call] = std::move(second);
}

ConsentService& Service() {
  static ConsentService service;
  return service;
}

} // namespace sdk::consent

/*
 * Keeps the simulated Java side's state behind one mutex: armed failures, the activity flag, the
 * advertising id and the latest toast. A bridged call goes through Enter, which records it and
 * throws if its name is armed; the effect, such as a toast or a log line, is a separate call made
 * afterwards.
 */
#include "sdk/android/JavaBridge.hpp"

#include "sdk/DataFolder.hpp"

namespace sdk::android {
namespace {

constexpr const char* DefaultAdvertisingId = "6f1c2a4e-0b7d-4c1e-9a53-2d8e4f6a7b90";

} // namespace

double ToastSeconds(int length) { return length == ToastLengthLong ? 3.5 : 2.0; }

JavaBridgeService::JavaBridgeService()
    : SimulatedService("android"), advertisingId_(DefaultAdvertisingId) {}

// Stopped here because this class's members are destroyed before the base class, and work on the
// thread must not outlive them.
JavaBridgeService::~JavaBridgeService() { Thread().Stop(); }

void JavaBridgeService::Reset() {
  SimulatedService::Reset();
  std::lock_guard lock(mutex_);
  armed_.clear();
  activityPresent_ = true;
  advertisingId_ = DefaultAdvertisingId;
  // toastSerial_ keeps counting across a reset, so a toast shown afterwards never repeats an
  // earlier serial.
  lastToast_.reset();
}

void JavaBridgeService::ThrowOn(const std::string& call, std::string message) {
  std::lock_guard lock(mutex_);
  armed_[call] = std::move(message);
}

void JavaBridgeService::StopThrowing(const std::string& call) {
  std::lock_guard lock(mutex_);
  armed_.erase(call);
}

void JavaBridgeService::SetActivityPresent(bool present) {
  std::lock_guard lock(mutex_);
  activityPresent_ = present;
}

bool JavaBridgeService::ActivityPresent() const {
  std::lock_guard lock(mutex_);
  return activityPresent_;
}

void JavaBridgeService::SetAdvertisingId(std::string id) {
  std::lock_guard lock(mutex_);
  advertisingId_ = std::move(id);
}

std::string JavaBridgeService::AdvertisingId() const {
  std::lock_guard lock(mutex_);
  return advertisingId_;
}

std::optional<ShownToast> JavaBridgeService::LastToast() const {
  std::lock_guard lock(mutex_);
  return lastToast_;
}

void JavaBridgeService::Enter(const std::string& call, nlohmann::ordered_json args) {
  // Recorded before the armed check, so a call that throws still appears in the record.
  Record(call, std::move(args));
  std::lock_guard lock(mutex_);
  if (auto armed = armed_.find(call); armed != armed_.end()) throw JavaException(armed->second);
}

void JavaBridgeService::WriteLogLine(const char* level, const std::string& message) {
  AppendToDataFile("android.log", std::string("[") + level + "] " + message);
}

void JavaBridgeService::ShowToast(std::string text, int length) {
  std::lock_guard lock(mutex_);
  // The serial is raised first: after toast 4, showing the same text again gives 5.
  lastToast_ =
      ShownToast{std::move(text), length, ++toastSerial_, std::chrono::steady_clock::now()};
}

JavaBridgeService& Bridge() {
  static JavaBridgeService bridge;
  return bridge;
}

} // namespace sdk::android

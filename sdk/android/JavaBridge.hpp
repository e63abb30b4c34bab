#pragma once
#include "sdk/SimulatedService.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace sdk::android {

// What a call through the Java bridge throws when the Java side fails.
class JavaException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The latest toast, for the interface layer to draw; `serial` grows with every show.
struct ShownToast {
  std::string text;
  int length = 0;
  std::uint64_t serial = 0;
  std::chrono::steady_clock::time_point shownAt;
};

// Android's values of Toast.LENGTH_SHORT and Toast.LENGTH_LONG.
inline constexpr int ToastLengthShort = 0;
inline constexpr int ToastLengthLong = 1;

// How long Android keeps a toast of that length on screen.
double ToastSeconds(int length);

// The simulated Android side of the Java bridge: the current activity, the makers' helper class,
// the toast, the Wi-Fi picker and the watchdog. Calls run on the caller's thread; each one is
// recorded as "Class.method" and can be armed to throw.
class JavaBridgeService : public SimulatedService {
public:
  JavaBridgeService();
  ~JavaBridgeService() override;
  void Reset() override;

  // Every later call of `call` ("Class.method", e.g. "BVMonetization.logError") throws.
  void ThrowOn(const std::string& call, std::string message);
  void StopThrowing(const std::string& call);

  void SetActivityPresent(bool present);
  bool ActivityPresent() const;
  void SetAdvertisingId(std::string id);
  std::string AdvertisingId() const;
  std::optional<ShownToast> LastToast() const;

  // The Java classes' way in: records the call, then throws when it is armed.
  void Enter(const std::string& call,
             nlohmann::ordered_json args = nlohmann::ordered_json::object());
  // The helper class's log line, written to the data folder's android.log.
  void WriteLogLine(const char* level, const std::string& message);
  void ShowToast(std::string text, int length);

private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> armed_;
  bool activityPresent_ = true;
  std::string advertisingId_;
  std::optional<ShownToast> lastToast_;
  std::uint64_t toastSerial_ = 0;
};

JavaBridgeService& Bridge();

} // namespace sdk::android

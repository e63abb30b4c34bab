/*
 * Implements the Java-named classes as thin calls into Bridge(). Each method passes through Enter
 * before doing anything else, so an armed call throws with its effect not yet done, and a null
 * context is noticed only after the call is recorded.
 */
#include "sdk/android/JavaClasses.hpp"

#include "sdk/android/JavaBridge.hpp"

namespace sdk::android {
namespace {

void RequireContext(const std::optional<Activity>& context) {
  if (!context) throw JavaException("java.lang.NullPointerException: context is null");
}

} // namespace

void Activity::startActivity(const Intent& intent) const {
  Bridge().Enter("Activity.startActivity", {{"action", intent.getAction()}});
}

std::optional<Activity> Player::currentActivity() {
  Bridge().Enter("Player.currentActivity");
  // The absence of an activity is a normal empty result here; it turns into an exception only when
  // passed on as a context.
  if (!Bridge().ActivityPresent()) return std::nullopt;
  return Activity{};
}

void BVMonetization::logMessage(const std::string& message) {
  Bridge().Enter("BVMonetization.logMessage", {{"message", message}});
  Bridge().WriteLogLine("info", message);
}

void BVMonetization::logWarning(const std::string& message) {
  Bridge().Enter("BVMonetization.logWarning", {{"message", message}});
  Bridge().WriteLogLine("warning", message);
}

void BVMonetization::logError(const std::string& message) {
  Bridge().Enter("BVMonetization.logError", {{"message", message}});
  Bridge().WriteLogLine("error", message);
}

std::string BVMonetization::getAdvertisingId(const std::optional<Activity>& context) {
  // Only the presence of the context is recorded, since an Activity carries no data.
  Bridge().Enter("BVMonetization.getAdvertisingId", {{"context", context.has_value()}});
  RequireContext(context);
  return Bridge().AdvertisingId();
}

int Toast::LENGTH_SHORT() {
  Bridge().Enter("Toast.LENGTH_SHORT");
  // Reading the constant is a bridge call too, so it is recorded and can be armed to throw.
  return ToastLengthShort;
}

int Toast::LENGTH_LONG() {
  Bridge().Enter("Toast.LENGTH_LONG");
  return ToastLengthLong;
}

Toast Toast::makeText(const std::optional<Activity>& context, const std::string& text,
                      int duration) {
  Bridge().Enter("Toast.makeText",
                 {{"context", context.has_value()}, {"text", text}, {"duration", duration}});
  RequireContext(context);
  return Toast(text, duration);
}

void Toast::show() const {
  Bridge().Enter("Toast.show", {{"text", text_}, {"duration", duration_}});
  // Reached only if Enter did not throw; otherwise the previous toast stays the latest.
  Bridge().ShowToast(text_, duration_);
}

void Intent::setAction(const std::string& action) {
  Bridge().Enter("Intent.setAction", {{"action", action}});
  // When the call is armed, the intent keeps its former action.
  action_ = action;
}

std::string WifiManager::ACTION_PICK_WIFI_NETWORK() {
  Bridge().Enter("WifiManager.ACTION_PICK_WIFI_NETWORK");
  return "android.net.wifi.PICK_WIFI_NETWORK";
}

// Both watchdog calls have no effect beyond the record and the armed exception.
void ANRSucker::create() { Bridge().Enter("ANRSucker.create"); }

void ANRSucker::start() { Bridge().Enter("ANRSucker.start"); }

} // namespace sdk::android

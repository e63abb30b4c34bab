#pragma once
#include <optional>
#include <string>

// The Java classes the kit reaches through the bridge, with their Java names. A Java reference
// that may be null is an optional; passing an empty one throws as Java would.
namespace sdk::android {

class Intent;

class Activity {
public:
  void startActivity(const Intent& intent) const;
};

// The engine player's Java class, which holds the current activity.
class Player {
public:
  static std::optional<Activity> currentActivity();
};

// The makers' helper class com.brivanta.device.BVMonetization.
class BVMonetization {
public:
  static void logMessage(const std::string& message);
  static void logWarning(const std::string& message);
  static void logError(const std::string& message);
  static std::string getAdvertisingId(const std::optional<Activity>& context);
};

// android.widget.Toast.
class Toast {
public:
  static int LENGTH_SHORT();
  static int LENGTH_LONG();
  static Toast makeText(const std::optional<Activity>& context, const std::string& text,
                        int duration);
  void show() const;

private:
  Toast(std::string text, int duration) : text_(std::move(text)), duration_(duration) {}
  std::string text_;
  int duration_;
};

// android.content.Intent.
class Intent {
public:
  void setAction(const std::string& action);
  const std::string& getAction() const { return action_; }

private:
  std::string action_;
};

// android.net.wifi.WifiManager.
class WifiManager {
public:
  static std::string ACTION_PICK_WIFI_NETWORK();
};

// The makers' not-responding watchdog.
class ANRSucker {
public:
  static void create();
  static void start();
};

} // namespace sdk::android

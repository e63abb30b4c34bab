/*
 * Calls each Java-side wrapper and checks what the test bridge makes of it: the call is recorded,
 * an armed name throws, and results follow what the test set. The fixture adds nothing of its own,
 * so the state the calls share sits behind Bridge(): armed failures, the call record, the last
 * toast, the activity setting and the advertising id. A test sets that state first, then calls,
 * then reads the record, the toast or the log lines.
 */
#include "sdk/android/JavaBridge.hpp"
#include "sdk/android/JavaClasses.hpp"

#include "SdkTestSupport.hpp"

#include <functional>

namespace {

using namespace sdk::android;

class JavaBridge : public sdk::test::SdkTest {};

TEST_F(JavaBridge, EveryCallThrowsOnlyWhileArmed) {
  // Built by hand rather than taken from Player::currentActivity(), because that call is itself
  // armed in the first row.
  const std::optional<Activity> activity = Activity{};
  // Each name must match the one the bridge records, since the same string arms the failure,
  // counts the call and disarms it.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Player.currentActivity", [] { Player::currentActivity(); }},
      {"BVMonetization.logMessage", [] { BVMonetization::logMessage("m"); }},
      {"BVMonetization.logWarning", [] { BVMonetization::logWarning("m"); }},
      {"BVMonetization.logError", [] { BVMonetization::logError("m"); }},
      {"BVMonetization.getAdvertisingId", [&] { BVMonetization::getAdvertisingId(activity); }},
      {"Toast.LENGTH_SHORT", [] { Toast::LENGTH_SHORT(); }},
      {"Toast.LENGTH_LONG", [] { Toast::LENGTH_LONG(); }},
      {"Toast.makeText", [&] { Toast::makeText(activity, "t", 0); }},
      {"Toast.show", [&] { Toast::makeText(activity, "t", 0).show(); }},
      {"Intent.setAction", [] { Intent().setAction("a"); }},
      {"WifiManager.ACTION_PICK_WIFI_NETWORK", [] { WifiManager::ACTION_PICK_WIFI_NETWORK(); }},
      {"Activity.startActivity", [&] { activity->startActivity(Intent()); }},
      {"ANRSucker.create", [] { ANRSucker::create(); }},
      {"ANRSucker.start", [] { ANRSucker::start(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    Bridge().ThrowOn(name, "bridge down");
    try {
      call();
      ADD_FAILURE() << "no bridge error";
    } catch (const JavaException& e) {
      EXPECT_STREQ(e.what(), "bridge down");
    }
    // Counted before the second call() below. Row order matters too: were the Toast.show row
    // first, its two makeText calls would make the Toast.makeText count 3.
    EXPECT_EQ(Bridge().Calls().Count(name), 1u) << "a failing call is still recorded";
    // Disarmed so that the repeat gets through, and so that the Toast.show row can reach show()
    // past makeText.
    Bridge().StopThrowing(name);
    EXPECT_NO_THROW(call());
  }
}

TEST_F(JavaBridge, HelperLogLinesAreRecordedAndWrittenToTheLogFile) {
  BVMonetization::logMessage("Initializing Ads v3.0.0");
  BVMonetization::logError("Ads v3.0.0 already Initialized");

  EXPECT_EQ(Bridge().Calls().Last("BVMonetization.logError")->args["message"],
            "Ads v3.0.0 already Initialized");
  // The whole file is compared, so one extra line in android.log would fail the test.
  EXPECT_EQ(Lines("android.log"),
            (std::vector<std::string>{"[info] Initializing Ads v3.0.0",
                                      "[error] Ads v3.0.0 already Initialized"}));
}

TEST_F(JavaBridge, ToastKeepsTheLatestTextAndLength) {
  EXPECT_FALSE(Bridge().LastToast().has_value());
  const auto activity = Player::currentActivity();
  Toast::makeText(activity, "Logs Enabled", Toast::LENGTH_SHORT()).show();
  const auto first = Bridge().LastToast();
  Toast::makeText(activity, "No Internet Connection!", Toast::LENGTH_LONG()).show();
  const auto second = Bridge().LastToast();

  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text, "Logs Enabled");
  EXPECT_EQ(ToastSeconds(first->length), 2.0);
  EXPECT_EQ(second->text, "No Internet Connection!");
  EXPECT_EQ(ToastSeconds(second->length), 3.5);
  EXPECT_GT(second->serial, first->serial);
}

TEST_F(JavaBridge, WithoutAnActivityContextCallsThrowAndNothingShows) {
  // Must come before currentActivity(), which then returns an empty optional instead of throwing.
  Bridge().SetActivityPresent(false);
  const auto activity = Player::currentActivity();

  EXPECT_FALSE(activity.has_value());
  // makeText itself throws, so no toast exists to show and LastToast() stays empty.
  EXPECT_THROW(Toast::makeText(activity, "t", Toast::LENGTH_SHORT()), JavaException);
  EXPECT_THROW(BVMonetization::getAdvertisingId(activity), JavaException);
  EXPECT_FALSE(Bridge().LastToast().has_value());
}

TEST_F(JavaBridge, AdvertisingIdWifiPickerAndWatchdogReachTheJavaSide) {
  Bridge().SetAdvertisingId("ad-id-42");
  const auto activity = Player::currentActivity();
  EXPECT_EQ(BVMonetization::getAdvertisingId(activity), "ad-id-42");

  Intent intent;
  intent.setAction(WifiManager::ACTION_PICK_WIFI_NETWORK());
  activity->startActivity(intent);
  EXPECT_EQ(Bridge().Calls().Last("Activity.startActivity")->args["action"],
            "android.net.wifi.PICK_WIFI_NETWORK");

  ANRSucker::create();
  ANRSucker::start();
  const auto all = Bridge().Calls().All();
  // Guards the subtraction below, which would wrap around on a shorter list. The two calls are
  // read from the end because earlier calls are in the record as well.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[all.size() - 2].name, "ANRSucker.create");
  EXPECT_EQ(all.back().name, "ANRSucker.start");
}

} // namespace

// The kit's stored flags, its reachability test and the sample units of test mode.
#include "game/monetization/services/AdConstants.hpp"
#include "engine/platform/DataFolder.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

class AdConstantsTest : public ServicesTest {};

TEST_F(AdConstantsTest, OnlineMeansAnyNetworkAtAll) {
  // Mobile data counts as online just like a local network; only NotReachable is offline.
  const struct {
    engine::NetworkReachability reachability;
    bool online;
  } cases[] = {{engine::NetworkReachability::NotReachable, false},
               {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
               {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true}};
  for (const auto& c : cases) {
    engine::Device::SetInternetReachability(c.reachability);
    EXPECT_EQ(AdConstants::InternetAvailable(), c.online) << static_cast<int>(c.reachability);
  }
}

TEST_F(AdConstantsTest, AFlagIsOnOnlyWhenItsStoredValueIsOne) {
  const struct {
    const char* key;
    std::function<bool()> read;
  } flags[] = {{"PrivacyPolicy", AdConstants::PolicyAccepted}, {"UseLogs", AdConstants::UseLogs}};
  for (const auto& flag : flags) {
    SCOPED_TRACE(flag.key);
    EXPECT_FALSE(flag.read()) << "absent";
    // The values 2 and -1 are there to catch a reader that takes any nonzero number for on; the
    // comparison has to be with exactly 1.
    for (int stored : {0, 2, -1}) {
      engine::Prefs::SetInt(flag.key, stored);
      EXPECT_FALSE(flag.read()) << stored;
    }
    engine::Prefs::SetInt(flag.key, 1);
    EXPECT_TRUE(flag.read());
  }
}

TEST_F(AdConstantsTest, EnablingLogsShowsAShortToast) {
  AdConstants::EnableLogs();
  const auto toast = sdk::android::Bridge().LastToast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "Logs Enabled");
  EXPECT_EQ(toast->length, sdk::android::ToastLengthShort);
  // The toast alone would not prove the switch, so the stored flag is read back as well.
  EXPECT_TRUE(AdConstants::UseLogs());
}

// Both flags are flushed as they are set: a process killed right after keeps them.
TEST_F(AdConstantsTest, BothFlagsSurviveAKillRightAfterTheyWereSet) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("convoy-adconstants-" + std::to_string(::getpid()));
  // A folder left by an earlier run under the same id would bring its flags along and let the test
  // pass without a flush.
  std::filesystem::remove_all(folder);
  // The data folder has to be set before the settings are opened, as they are opened inside it.
  engine::DataFolder::Set(folder);
  engine::Prefs::OpenInDataFolder();

  AdConstants::AcceptPolicy();
  AdConstants::EnableLogs();
  engine::Prefs::Reset(); // the kill: unsaved writes are lost
  engine::Prefs::OpenInDataFolder();
  EXPECT_TRUE(AdConstants::PolicyAccepted());
  EXPECT_TRUE(AdConstants::UseLogs());

  // The store is dropped before its folder is deleted. The data folder is put back here because
  // ResetProcessState has no call for it, and the checks above use EXPECT, so a failed one does
  // not skip this cleanup.
  engine::Prefs::Reset();
  engine::DataFolder::Set({});
  std::filesystem::remove_all(folder);
}

TEST_F(AdConstantsTest, SampleUnitsSharedByBannerAndMrecAndNoneForTheIntermediateFormats) {
  EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat::Banner),
            AdConstants::GetAdmobTestID(AdFormat::MREC));
  // These two formats return an empty optional, so a caller has to test the result before using
  // it.
  EXPECT_FALSE(AdConstants::GetAdmobTestID(AdFormat::RewardedInt));
  EXPECT_FALSE(AdConstants::GetAdmobTestID(AdFormat::Collapsible));

  std::set<std::string> units;
  // MREC is left out because it shares the banner's unit. The set drops duplicates, so five
  // formats give a size of 5 only if no two units are equal.
  for (auto format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                      AdFormat::AppOpen, AdFormat::NativeAd}) {
    const auto unit = AdConstants::GetAdmobTestID(format);
    ASSERT_TRUE(unit) << ToString(format);
    EXPECT_TRUE(unit->starts_with("ca-app-pub-3940256099942544/")) << *unit;
    units.insert(*unit);
  }
  EXPECT_EQ(units.size(), 5u) << "each of the other formats has a unit of its own";
}

} // namespace

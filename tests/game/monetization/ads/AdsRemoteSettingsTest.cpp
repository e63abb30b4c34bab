// The remote settings of a run: the record's text, the first read from the stored copy, the
// replacement that a fetch brings.
#include "engine/core/JsonRecord.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"

namespace {

// Every test starts as a new run, since the base fixture drops the record held in memory; what the
// tests tell apart is that record, the stored copy behind it and the log line each path writes.
class AdsRemoteSettingsTest : public AdsTest {};

TEST_F(AdsRemoteSettingsTest, TheRecordIsCompactJsonWithItsMembersInOrder) {
  EXPECT_EQ(engine::JsonRecord::Write(AdsRemoteSettings{}), kDefaultText);
  // Every value differs from its default, so a member left out or written from the defaults would
  // show in the text.
  AdsRemoteSettings changed{false, false, 30, 5, 2};
  EXPECT_EQ(engine::JsonRecord::Write(changed),
            R"({"ShowInternetPopup":false,"ShowMediationOn2GB":false,"NextInterstitialDelay":30,)"
            R"("CareerLevelsToPlay":5,"SnowLevelsToPlay":2})");
}

TEST_F(AdsRemoteSettingsTest, FirstReadOfANewInstallStoresAndLogsTheDefaults) {
  const auto& settings = AdsManager::RemoteSettings();
  EXPECT_EQ(settings.NextInterstitialDelay, 10);
  EXPECT_EQ(settings.CareerLevelsToPlay, 3);
  // Stored gives "<absent>" when nothing was written, so this equality proves that the read itself
  // saved the defaults.
  EXPECT_EQ(Stored(), kDefaultText);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Local RemoteValues : " + kDefaultText));
}

TEST_F(AdsRemoteSettingsTest, LaterReadsOfTheRunLeaveTheStoreAloneAndLogNothing) {
  AdsManager::RemoteSettings();
  log->Clear();
  // The store is changed behind the record's back: an answer of 10 rather than 99 can only come
  // from memory.
  engine::Prefs::SetString("RemoteValues", R"({"NextInterstitialDelay":99})");
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 10);
  EXPECT_EQ(Stored(), R"({"NextInterstitialDelay":99})");
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AdsRemoteSettingsTest, AStoredCopyFromAnEarlierRunIsReadAsItStands) {
  const std::string text = R"({"NextInterstitialDelay":30,"ShowMediationOn2GB":false})";
  engine::Prefs::SetString("RemoteValues", text);
  const auto& settings = AdsManager::RemoteSettings();
  EXPECT_EQ(settings.NextInterstitialDelay, 30);
  EXPECT_FALSE(settings.ShowMediationOn2GB);
  EXPECT_TRUE(settings.ShowInternetPopup) << "an absent member keeps its default";
  EXPECT_EQ(Stored(), text) << "a good copy is not rewritten";
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Local RemoteValues : " + text));
}

TEST_F(AdsRemoteSettingsTest, AStoredCopyThatDoesNotParseGivesTheDefaultsStoredAfresh) {
  // Some texts are not JSON at all, like "{broken"; others are valid JSON of the wrong shape, an
  // array or a string where a number belongs.
  for (const char* text : {"", "{broken", "[1,2]", R"({"NextInterstitialDelay":"ten"})"}) {
    SCOPED_TRACE(text);
    // Without a new run the record from the previous text would answer and this one would never be
    // read.
    NextRun();
    log->Clear();
    engine::Prefs::SetString("RemoteValues", text);
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    EXPECT_EQ(Stored(), kDefaultText);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "RemoteValues does not parse"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Local RemoteValues : " + kDefaultText));
  }
}

TEST_F(AdsRemoteSettingsTest, AWrittenRecordHoldsForTheRunAndIsReadFirstInTheNext) {
  // Reading first puts the defaults in place, so the write has to replace an existing record.
  AdsManager::RemoteSettings();
  AdsRemoteSettings fetched;
  fetched.NextInterstitialDelay = 30;
  AdsManager::SetRemoteSettings(fetched);
  const std::string text = engine::JsonRecord::Write(fetched);
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
  EXPECT_EQ(Stored(), text);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Cloud RemoteValues : " + text));

  // The new run forgets the record but keeps the store, so the 30 below comes from the saved copy.
  NextRun();
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 30);
}

} // namespace

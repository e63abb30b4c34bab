// What the game and the adapters tell the analytics services: custom events as nested JSON,
// placement events, and each paid impression's revenue to Firebase, Adjust and AppMetrica.
#include "tests/game/monetization/analytics/AnalyticsTestSupport.hpp"

namespace {

using engine::Json;

class AnalyticsManagerTest : public AnalyticsTest {
protected:
  // The base constructor has already set the flag to false, so it is raised here. With it down a
  // revenue report makes no Firebase event, as the last test shows.
  AnalyticsManagerTest() { FirebaseManager::hasInitialized = true; }

  // One mediation impression with fixed values that come back in the expected records. No currency
  // is set on it; its reports are expected in USD.
  static sdk::applovin::AdInfo MaxInfo() {
    sdk::applovin::AdInfo info;
    info.adUnitIdentifier = "max-unit-7f";
    info.networkName = "Mintegral";
    info.revenue = 0.0125;
    return info;
  }
};

// The last item is the value and each item before it a key one level deeper, so "Progression",
// "Career", "Level_3", "Start" gives three nested objects around "Start". A single item has no key
// to sit under and becomes a bare JSON string.
TEST_F(AnalyticsManagerTest, ACustomEventNestsItsItemsIntoJsonNamedByItsType) {
  struct Case {
    AnalyticsType type;
    std::vector<std::string> data;
    const char* name;
    const char* json;
  };
  const Case cases[] = {
      {AnalyticsType::GameData,
       {"Progression", "Career", "Level_3", "Start"},
       "GameData",
       R"({"Progression":{"Career":{"Level_3":"Start"}}})"},
      {AnalyticsType::Extras,
       {"Monetization", "Version", "3.0.0"},
       "Extras",
       R"({"Monetization":{"Version":"3.0.0"}})"},
      {AnalyticsType::Extras, {"Rate", "5"}, "Extras", R"({"Rate":"5"})"},
      {AnalyticsType::Extras, {"Rate"}, "Extras", R"("Rate")"},
  };
  for (const auto& c : cases) {
    AnalyticsManager::ReportCustomEvent(c.type, c.data);
    ASSERT_FALSE(AppMetricaEvents().empty());
    // The JSON is compared as text, so spacing counts as well as content. A number stays a quoted
    // string: "5", not 5.
    EXPECT_EQ(AppMetricaEvents().back(), (Json{{"name", c.name}, {"json", c.json}}));
  }
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {});
  // Each of the four cases added one event, so a total still equal to their number shows that the
  // empty list added none.
  EXPECT_EQ(AppMetricaEvents().size(), std::size(cases)) << "no items, no event";
}

TEST_F(AnalyticsManagerTest, ItemsWithQuotesBackslashesOrControlCharactersStayValidJson) {
  const std::vector<std::string> items{"Say \"hi\"", "C:\\games\\", "line\nbreak\ttab\x01\x1f"};
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, items);
  const std::string text = AppMetricaEvents().back()["json"];
  // With exceptions off, bad text gives a discarded value instead of a throw, so the assertion
  // below can print the text that failed.
  const Json parsed = Json::parse(text, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << text;
  EXPECT_EQ(parsed, (Json{{items[0], {{items[1], items[2]}}}}));

  // The placement event puts a name set from outside into its JSON, so that name needs the same
  // escaping.
  AnalyticsManager::PlacementName = "Shop \"Gold\"";
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, AdFormat::Rewarded);
  EXPECT_EQ(Json::parse(AppMetricaEvents().back()["json"].get<std::string>()),
            (Json{{"Rewarded", "Shop \"Gold\""}}));
}

// The first report comes before any placement is set and carries "none". The later two both carry
// GamePlay_Pause: reporting does not use the placement up. The network passed in leaves no trace
// in the event.
TEST_F(AnalyticsManagerTest, APlacementEventNamesTheFormatAndTheLatestPlacement) {
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Applovin, AdFormat::Interstitial);
  AnalyticsManager::PlacementName = "GamePlay_Pause";
  AnalyticsManager::ReportPlacementEvent(AdNetwork::ironSource, AdFormat::Interstitial);
  AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, AdFormat::RewardedInt);
  EXPECT_EQ(AppMetricaEvents(),
            (std::vector<Json>{
                {{"name", "Placements"}, {"json", R"({"Interstitial":"none"})"}},
                {{"name", "Placements"}, {"json", R"({"Interstitial":"GamePlay_Pause"})"}},
                {{"name", "Placements"}, {"json", R"({"RewardedInt":"GamePlay_Pause"})"}}}));
}

// The same impression is shaped differently for each service. Firebase and Adjust get the unit
// with its format in front, Rewarded_max-unit-7f, while AppMetrica gets the bare unit id and is
// the only one given the placement, in lower case.
TEST_F(AnalyticsManagerTest, MediationRevenueReachesAllThreeServicesInUsDollars) {
  AnalyticsManager::PlacementName = "GamePlay_DoubleReward";
  AnalyticsManager::ReportRevenue_Applovin(MaxInfo(), AdFormat::Rewarded);

  const Json firebase{{"name", "ad_impression"},
                      {"parameters",
                       {{"ad_platform", "AppLovin"},
                        {"ad_source", "Mintegral"},
                        {"ad_unit_name", "Rewarded_max-unit-7f"},
                        {"ad_format", "Applovin_Rewarded"},
                        {"value", 0.0125},
                        {"currency", "USD"}}}};
  EXPECT_EQ(FirebaseEvents(), std::vector<Json>{firebase});
  const Json adjust{{"source", "applovin_max_sdk"},
                    {"revenue", 0.0125},
                    {"currency", "USD"},
                    {"adRevenueNetwork", "Mintegral"},
                    {"adRevenueUnit", "Rewarded_max-unit-7f"}};
  EXPECT_EQ(AdjustRevenue(), std::vector<Json>{adjust});
  const Json appMetrica{{"adRevenue", 0.0125},       {"currency", "USD"},
                        {"adType", "Rewarded"},      {"adNetwork", "Mintegral"},
                        {"adUnitId", "max-unit-7f"}, {"adPlacementName", "gameplay_doublereward"}};
  EXPECT_EQ(AppMetricaRevenue(), std::vector<Json>{appMetrica});
}

// RewardedInt is reported as Interstitial and keeps its placement; AppOpen and Collapsible fall
// under Other and carry none, though a placement is set throughout.
TEST_F(AnalyticsManagerTest, EachFormatHasItsAdTypeAndOnlyFullScreenOnesAPlacement) {
  struct Case {
    AdFormat format;
    const char* adType;
    bool placement;
  };
  const Case cases[] = {
      {AdFormat::Banner, "Banner", false},
      {AdFormat::MREC, "Mrec", false},
      {AdFormat::Interstitial, "Interstitial", true},
      {AdFormat::Rewarded, "Rewarded", true},
      {AdFormat::AppOpen, "Other", false},
      {AdFormat::NativeAd, "Native", false},
      {AdFormat::RewardedInt, "Interstitial", true},
      {AdFormat::Collapsible, "Other", false},
  };
  AnalyticsManager::PlacementName = "MainMenu_SelectSeason";
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.format));
    AnalyticsManager::ReportRevenue_Applovin(MaxInfo(), c.format);
    // Records pile up across the cases, so the last one is the report just made.
    const Json reported = AppMetricaRevenue().back();
    EXPECT_EQ(reported["adType"], c.adType);
    // The default comes back only when the key is absent, so "<unset>" tells a missing placement
    // from an empty one.
    EXPECT_EQ(reported.value("adPlacementName", "<unset>"),
              c.placement ? "mainmenu_selectseason" : "<unset>");
  }
}

// Micros to units in single precision, as the reports always carried them; the currency the
// network reported goes to every service.
TEST_F(AnalyticsManagerTest, SecondNetworkRevenueIsConvertedInSinglePrecisionInItsOwnCurrency) {
  AnalyticsManager::PlacementName = "GamePlay_Pause";
  // 1234 micros are about 0.001234 EUR. MREC is not a full-screen format, so the placement set
  // above must not appear in the AppMetrica record.
  AnalyticsManager::ReportRevenue_Admob({1234, "EUR"}, AdFormat::MREC, "admob-mrec-unit");
  // Both operands are float, so the division rounds to single precision before the result is
  // widened; the comparisons below are exact and need that very value.
  const double value = static_cast<double>(1234.0f / 1000000.0f);
  ASSERT_NE(value, 0.001234) << "the single-precision quotient differs in its later digits";

  const Json firebase = FirebaseEvents().at(0)["parameters"];
  EXPECT_EQ(firebase, (Json{{"ad_platform", "Admob"},
                            {"ad_source", "Admob_Native"},
                            {"ad_unit_name", "MREC_admob-mrec-unit"},
                            {"ad_format", "Admob_MREC"},
                            {"value", value},
                            {"currency", "EUR"}}));
  // Unlike a mediation report, this one gives Adjust neither a network nor a unit.
  const Json adjust{{"source", "admob_sdk"}, {"revenue", value}, {"currency", "EUR"}};
  EXPECT_EQ(AdjustRevenue(), std::vector<Json>{adjust});
  const Json appMetrica{{"adRevenue", value},
                        {"currency", "EUR"},
                        {"adType", "Mrec"},
                        {"adNetwork", "Admob_Native"},
                        {"adUnitId", "admob-mrec-unit"}};
  EXPECT_EQ(AppMetricaRevenue(), std::vector<Json>{appMetrica});
}

TEST_F(AnalyticsManagerTest, BillboardRevenueSkipsAdjustAndKeepsAnAbsentPlacementEmpty) {
  sdk::gadsme::ImpressionData impression;
  impression.currency = "GBP";
  impression.netRevenue = 0.0031;
  impression.adFormat.name = "Video";
  AnalyticsManager::ReportRevenue_Gadsme(impression);
  impression.placementId = "Yard_Billboard";
  AnalyticsManager::ReportRevenue_Gadsme(impression);

  EXPECT_TRUE(AdjustRevenue().empty());
  const auto firebase = FirebaseEvents();
  ASSERT_EQ(firebase.size(), 2u);
  EXPECT_EQ(firebase[0]["parameters"], (Json{{"ad_platform", "Gadsme"},
                                             {"ad_source", "Gadsme"},
                                             {"ad_unit_name", ""},
                                             {"ad_format", "Gadsme_Video"},
                                             {"value", 0.0031},
                                             {"currency", "GBP"}}));
  EXPECT_EQ(firebase[1]["parameters"]["ad_unit_name"], "Yard_Billboard");
  const auto appMetrica = AppMetricaRevenue();
  // The placement is present but empty here, where a banner's record has no such key at all. No
  // adUnitId is sent, and the adType is Other although the format is named Video.
  EXPECT_EQ(appMetrica[0], (Json{{"adRevenue", 0.0031},
                                 {"currency", "GBP"},
                                 {"adType", "Other"},
                                 {"adNetwork", "Gadsme"},
                                 {"adPlacementName", ""}}));
  EXPECT_EQ(appMetrica[1]["adPlacementName"], "yard_billboard");
}

TEST_F(AnalyticsManagerTest, BeforeFirebaseCollectsRevenueStillReachesAdjustAndAppMetrica) {
  // Of the three services only Firebase depends on this flag. One report from each of two networks
  // follows, so Adjust and AppMetrica end with two records each.
  FirebaseManager::hasInitialized = false;
  AnalyticsManager::ReportRevenue_Applovin(MaxInfo(), AdFormat::Banner);
  AnalyticsManager::ReportRevenue_Admob({5000, "USD"}, AdFormat::Banner, "admob-banner");
  EXPECT_TRUE(FirebaseEvents().empty());
  EXPECT_EQ(AdjustRevenue().size(), 2u);
  EXPECT_EQ(AppMetricaRevenue().size(), 2u);
}

} // namespace

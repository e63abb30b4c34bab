// The older placement reporter: sends its place once and clears it, or logs that it has none.
#include "game/monetization/analytics/SendEvents.hpp"
#include "tests/game/monetization/analytics/AnalyticsTestSupport.hpp"

namespace {

class SendEventsTest : public AnalyticsTest {
protected:
  // The places are static and outlive a test, so none may be left set for the next one.
  ~SendEventsTest() override {
    SendEvents::RewardPlace.clear();
    SendEvents::IntersitialPlace.clear();
  }
};

TEST_F(SendEventsTest, EachReporterSendsItsPlaceOnceThenHasNone) {
  struct Case {
    // A reference, so that writing through a const case sets the reporter's own static place.
    std::string& place;
    void (*report)();
    const char* parameter;
    const char* missing;
  };
  const Case cases[] = {
      {SendEvents::RewardPlace, &SendEvents::ReportRewardedAD, "RewardVideo Events",
       "RewardPlace is Null"},
      {SendEvents::IntersitialPlace, &SendEvents::ReportIntersitial, "Intersitial Events",
       "IntersitialPlace is Null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    // The second case would otherwise find the first case's event as well.
    sdk::appmetrica::Service().Calls().Clear();
    c.place = "MainMenu_GetMoreCoins";
    c.report();
    EXPECT_EQ(c.place, "");
    const engine::Json sent{{"name", "Placements"},
                            {"parameters", {{c.parameter, "MainMenu_GetMoreCoins"}}}};
    EXPECT_EQ(AppMetricaEvents(), std::vector<engine::Json>{sent});
    // The place is now empty: this call adds no event, so the count stays at one, and logs the
    // error instead.
    c.report();
    EXPECT_EQ(AppMetricaEvents().size(), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.missing));
  }
}

} // namespace

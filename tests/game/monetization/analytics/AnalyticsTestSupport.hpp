/*
 * Gives the analytics tests a clean start and one way to read what was sent. Tests report through
 * the managers, then compare the arguments that the simulated SDK services recorded, picked by
 * call name. Both managers keep static state that outlives a test, so the fixture resets it.
 */
#pragma once
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/analytics/FirebaseManager.hpp"
#include "sdk/adjust/Adjust.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/firebase/Firebase.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <string>
#include <vector>

// A fresh process: no placement yet, Firebase not collecting.
class AnalyticsTest : public ServicesTest {
protected:
  AnalyticsTest() {
    AnalyticsManager::ResetForTests();
    FirebaseManager::hasInitialized = false;
  }
  ~AnalyticsTest() override { FirebaseManager::hasInitialized = false; }

  // The calls one service received under one name, their arguments in order.
  static std::vector<engine::Json> Args(sdk::SimulatedService& service, const char* call) {
    std::vector<engine::Json> args;
    // Filtering by name keeps events and revenue apart, as AppMetrica records both.
    for (const auto& recorded : service.Calls().All(call))
      args.push_back(recorded.args);
    return args;
  }
  static std::vector<engine::Json> AppMetricaEvents() {
    return Args(sdk::appmetrica::Service(), "ReportEvent");
  }
  static std::vector<engine::Json> AppMetricaRevenue() {
    return Args(sdk::appmetrica::Service(), "ReportAdRevenue");
  }
  static std::vector<engine::Json> AdjustRevenue() {
    return Args(sdk::adjust::Service(), "TrackAdRevenue");
  }
  static std::vector<engine::Json> FirebaseEvents() {
    return Args(sdk::firebase::Service(), "LogEvent");
  }
};

#pragma once
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/monetization/services/RegisterMonetizationServicesTypes.hpp"
#include "game/monetization/services/ThreadDispatcher.hpp"
#include "sdk/ResetAll.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

// Every case starts as a fresh process would: empty settings in memory, fresh simulated
// services, an empty dispatcher queue, the log on and captured, a device on a local network.
class ServicesTest : public ::testing::Test {
protected:
  ServicesTest() {
    RegisterMonetizationServicesTypes();
    ResetProcessState();
  }
  ~ServicesTest() override { ResetProcessState(); }

  static void ResetProcessState() {
    engine::Prefs::Reset();
    sdk::ResetAll();
    ThreadDispatcher::ResetForTests();
    engine::Device::Reset();
    engine::Log::SetEnabled(true);
  }

  engine::ScopedLogCapture log;
  TestWorld world;
};

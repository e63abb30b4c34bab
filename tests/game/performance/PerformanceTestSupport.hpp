#pragma once
#include "engine/anim/TweenPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "game/performance/PerformanceSettings.hpp"
#include "game/performance/RegisterPerformanceTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

// A fresh process on a device of the test's choosing: no profile chosen yet, the tween gate of
// the profile installed, the screen at its 1920×1080 start.
class PerformanceTest : public ::testing::Test {
protected:
  PerformanceTest() {
    engine::RegisterRenderTypes();
    RegisterPerformanceTypes();
    PerformanceSettings::ResetForTests();
  }
  ~PerformanceTest() override {
    PerformanceSettings::ResetForTests();
    engine::TweenPlayer::SetCreationGate(nullptr);
    engine::Device::Reset();
  }

  static void SetDevice(int megabytes, int cores) {
    engine::Device::OverrideSystemMemorySize(megabytes);
    engine::Device::OverrideProcessorCount(cores);
  }

  // A profile chosen as the start-up scene does it.
  PerformanceSettings& StartProfile() {
    auto& settings = world.Spawn<PerformanceSettings>("PerformanceSettings");
    world.Frame();
    return settings;
  }

  engine::ScopedLogCapture log;
  TestWorld world;
};

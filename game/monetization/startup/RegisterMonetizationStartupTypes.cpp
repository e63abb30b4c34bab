/*
 * Registers five start-up components by name, so that scene data and templates can refer to them.
 * SplashCallback is abstract and cannot be created itself, so its concrete subclass
 * SplashLoadingDummy is registered.
 */
#include "game/monetization/startup/RegisterMonetizationStartupTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/startup/AppOpenStandby.hpp"
#include "game/monetization/startup/PrivacyPolicyBtn.hpp"
#include "game/monetization/startup/SplashLoadingDummy.hpp"
#include "game/monetization/startup/SplashManager.hpp"
#include "game/monetization/startup/SplashPolicyPanel.hpp"

void RegisterMonetizationStartupTypes() {
  engine::RegisterType<SplashManager>("SplashManager");
  engine::RegisterType<SplashPolicyPanel>("SplashPolicyPanel");
  engine::RegisterType<SplashLoadingDummy>("SplashLoadingDummy");
  engine::RegisterType<AppOpenStandby>("AppOpenStandby");
  engine::RegisterType<PrivacyPolicyBtn>("PrivacyPolicyBtn");
}

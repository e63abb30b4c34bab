// Without adverts of its own the front end goes through the calls the player installs for the
// levels, so one installation serves both.
#include "game/frontend/FrontendAdverts.hpp"
#include "game/levels/LevelServices.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Forwarding happens at the time of each call: the facade fetched once also follows a later
// installation. Calls left unset fall back, as the snow level count does to its default.
TEST(FrontendAdverts, ByDefaultTheLevelsServicesServeTheMenus) {
  std::vector<std::string> calls;
  int rewards = 0;
  LevelServices::Calls installed;
  installed.DestroyBanner = [&] { calls.push_back("DestroyBanner"); };
  installed.ShowInterstitial = [&](const std::string& p) { calls.push_back("Interstitial " + p); };
  // Grants the reward inside the call itself, so the counter can be checked without running
  // frames.
  installed.ShowRewarded = [&](LevelServices::Action reward, const std::string& p) {
    calls.push_back("Rewarded " + p);
    reward();
  };
  installed.CareerLevelsToPlay = [] { return 5; };
  LevelServices::Install(installed);
  FrontendAdverts& adverts = FrontendAdverts::Current();
  adverts.DestroyBanner();
  adverts.ShowInterstitial("Menu");
  adverts.ShowRewarded([&] { ++rewards; }, "Coins");
  EXPECT_EQ(calls,
            (std::vector<std::string>{"DestroyBanner", "Interstitial Menu", "Rewarded Coins"}));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(adverts.CareerLevelsToPlay(), 5);
  EXPECT_EQ(adverts.SnowLevelsToPlay(), LevelServices::kDefaultLevelsToPlay);

  // Replaces all calls with unset ones. The request must then neither fail nor run the reward, so
  // the count stays at 1.
  LevelServices::Install({});
  adverts.ShowRewarded([&] { ++rewards; }, "Coins");
  EXPECT_EQ(rewards, 1) << "nothing installed: no reward";
}

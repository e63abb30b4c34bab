// Each vehicle template of the game, driven on flat ground by the touch pedals, handles as a
// player expects: it reaches its top speed, rolls to a stop within tens of metres once let go,
// and takes a full-steer turn at top speed without spinning round or tipping over.
#include "engine/core/Time.hpp"
#include "engine/math/Vec.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

class Handling : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    world.Load({.groundSize = 1200});
    car = &world.Spawn({0, 1.2f, -500}, 0, "Vehicles/" + GetParam() + "/Green");
    world.Frames(30); // settles on its springs
  }

  // Holds the throttle (and a steering pedal) until top speed or `seconds`.
  void ReachTopSpeed(double seconds = 40) {
    GameplayWorld::Script().Hold("Throttle", seconds);
    for (int i = 0; i < seconds / TestWorld::kFrame && car->speed < 0.97f * car->maxSpeed; ++i)
      world.Frame();
  }

  GameplayWorld world;
  CarController* car = nullptr;
};

TEST_P(Handling, ReachesTopSpeedAndRollsToAStopWithinTensOfMetres) {
  ReachTopSpeed();
  ASSERT_GE(car->speed, 0.95f * car->maxSpeed);
  GameplayWorld::Script().TouchUp(0);
  world.Frame();
  const engine::Vector3 from = car->transform().position();
  for (int i = 0; i < 60 * 64 && car->speed > 1; ++i)
    world.Frame();
  const float distance = engine::Vec::Distance(from, car->transform().position());
  EXPECT_LE(car->speed, 1);
  EXPECT_LT(distance, 100) << GetParam();
  EXPECT_GT(distance, 5) << GetParam();
}

TEST_P(Handling, FullSteerAtTopSpeedTurnsWithoutSpinning) {
  ReachTopSpeed();
  ASSERT_GE(car->speed, 0.95f * car->maxSpeed);
  GameplayWorld::Script().Hold("Right", 4);
  float turned = 0;
  engine::Vector3 heading = car->transform().forward();
  for (int i = 0; i < 4 * 64; ++i) {
    world.Frame();
    engine::Vector3 now = car->transform().forward();
    turned += engine::Vec::SignedAngle(heading, now, {0, 1, 0});
    heading = now;
    const engine::Vector3 v = car->localVelocity();
    // Sliding sideways faster than it rolls forward is a spin.
    ASSERT_LT(std::abs(v.x), std::abs(v.z) + 1) << GetParam() << " at frame " << i;
    ASSERT_GT(car->transform().up().y, 0.8f) << GetParam() << " tips at frame " << i;
  }
  EXPECT_GT(turned, 20) << GetParam(); // it does turn right
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Handling,
                         ::testing::Values("Jeep", "VIP_Jeep", "Ambulance", "PrisonerTruck",
                                           "MissileTruck", "TrailerTruck", "CargoPlane", "Tank"),
                         [](const auto& info) { return info.param; });

} // namespace

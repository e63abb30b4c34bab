// Whole levels of the real "GamePlay" scene, played by scripted touches from the first job to
// the complete panel.
#include "engine/core/Time.hpp"
#include "engine/math/Vec.hpp"
#include "game/levels/VehicleJobs.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <gtest/gtest.h>

namespace {

class PlayLevels : public ::testing::Test {
protected:
  GamePlaySceneWorld world;
  engine::ScopedLogCapture log;

  // The vehicle is frozen on its spot and the bar fills.
  bool Parking() { return world.Shown("ParkingIndication"); }

  void TearDown() override { EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u); }
};

TEST_F(PlayLevels, ParkingLevelFromObjectiveToCompletePanel) {
  world.Play(GameModes::Career, 1);
  ASSERT_TRUE(world.Shown("ObjectivePanel"));
  EXPECT_FALSE(world.ControlsOn());
  EXPECT_TRUE(world.Vehicle()->rigid->isKinematic());

  world.Script().Tap("ObjectiveStart");
  world.Frames(2);
  EXPECT_FALSE(world.Shown("ObjectivePanel"));
  EXPECT_TRUE(world.ControlsOn());
  EXPECT_FALSE(world.Vehicle()->rigid->isKinematic());

  ASSERT_TRUE(world.DriveUntil([&] { return Parking(); }, 30));
  EXPECT_EQ(world.Screens().CollectedCoins, 500); // the coin pack on the way
  EXPECT_FALSE(world.ControlsOn());               // frozen for the glide
  ASSERT_TRUE(world.RunUntil([] { return GamePlaySceneWorld::CompletePanelOpen(); }, 5));
  EXPECT_EQ(world.Find("CompleteCoins").GetComponent<engine::Text>()->text, "500");
}

} // namespace

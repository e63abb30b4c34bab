#include "ParkZone.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

const std::filesystem::path kRoot = CONVOY_SOURCE_DIR;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The guide's worked example runs from the guide's own text: the scene below is the one the
// guide shows, and the component is the one it shows.
class GuideExample : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterType<ParkZone>("ParkZone");
    world.scenes().SetBuildList({"ParkZone"});
    world.scenes().AddSceneText("ParkZone", ReadText(kRoot / "tests/docs/ParkZone.scene.json"));
    SceneManager::LoadScene("ParkZone");
    zone = GameObject::Find("DropOff")->GetComponent<ParkZone>();
    jeep = GameObject::Find("Jeep");
    marker = GameObject::Find("Marker");
    ASSERT_TRUE(zone && jeep && marker);
  }
  void DriveIn() { jeep->transform().SetPosition({0, 0, 0}); }
  void DriveOut() { jeep->transform().SetPosition({20, 0, 0}); }
  // Frames until the zone reports parked, at most `seconds` of them; the seconds it took.
  double RunUntilParked(double seconds) {
    double elapsed = 0;
    while (!zone->parked && elapsed < seconds) {
      world.Frame();
      elapsed += TestWorld::kFrame;
    }
    return elapsed;
  }

  TestWorld world;
  Ref<ParkZone> zone;
  Ref<GameObject> jeep;
  Ref<GameObject> marker;
};

TEST_F(GuideExample, VehicleHeldInsideParksAfterTheHoldAndTheMarkerHidesHalfASecondLater) {
  DriveIn();
  double took = RunUntilParked(5);
  ASSERT_TRUE(zone->parked);
  EXPECT_NEAR(took, 4.0, 0.05);
  world.RunSeconds(0.45);
  EXPECT_TRUE(marker->activeSelf()) << "the marker stays up through the routine's wait";
  world.RunSeconds(0.1);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(GuideExample, LeavingEmptiesTheBarSoTheHoldStartsAgain) {
  DriveIn();
  world.RunSeconds(3);
  EXPECT_GT(zone->progress, 0.7f);
  DriveOut();
  world.RunSeconds(0.1);
  EXPECT_EQ(zone->progress, 0);
  DriveIn();
  EXPECT_NEAR(RunUntilParked(5), 4.0, 0.05);
}

TEST_F(GuideExample, UntaggedBodyInsideNeverParks) {
  jeep->SetTag("Untagged");
  DriveIn();
  world.RunSeconds(6);
  EXPECT_FALSE(zone->parked);
  EXPECT_EQ(zone->progress, 0);
}

TEST_F(GuideExample, PausedGameHoldsTheBar) {
  DriveIn();
  world.RunSeconds(2);
  const float held = zone->progress;
  Time::SetTimeScale(0);
  world.RunSeconds(5);
  EXPECT_EQ(zone->progress, held);
  EXPECT_FALSE(zone->parked);
}

// The guide's blocks marked "<!-- same as FILE -->" must hold FILE as it stands, so the guide
// never shows code that no longer compiles.
std::string MarkedBlock(const std::string& guide, const std::string& file) {
  const std::string mark = "<!-- same as " + file + " -->\n```";
  const size_t at = guide.find(mark);
  if (at == std::string::npos) return "(no block marked as " + file + ")";
  const size_t first = guide.find('\n', at + mark.size()) + 1;
  const size_t end = guide.find("\n```\n", first - 1);
  if (end == std::string::npos) return "(unclosed block for " + file + ")";
  return guide.substr(first, end + 1 - first);
}

TEST(Guide, WorkedExampleBlocksMatchTheCompiledSources) {
  const std::string guide = ReadText(kRoot / "docs/engine.md");
  for (const char* file : {"tests/docs/ParkZone.hpp", "tests/docs/ParkZone.scene.json"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(MarkedBlock(guide, file), ReadText(kRoot / file));
  }
}

} // namespace

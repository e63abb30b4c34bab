// Scheduled changes of the connection: the text a run gives, and each change applied at the
// first frame at or after its moment of real time, in order.
#include "engine/platform/ReachabilitySchedule.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ReachabilityScheduleTest : public ::testing::Test {
protected:
  ~ReachabilityScheduleTest() override { Device::Reset(); }
  TestWorld world;
};

TEST_F(ReachabilityScheduleTest, TheCableIsPulledAndTheWifiComesBackAtTheirMoments) {
  std::vector<ReachabilitySchedule::Change> changes;
  std::string error;
  ASSERT_TRUE(ReachabilitySchedule::Parse("3:wifi,1:offline,5:cellular", changes, error)) << error;
  for (const auto& change : changes)
    ReachabilitySchedule::Current().Add(change);

  world.Frame(1.0 / 64, 0.99);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  world.Frame(1.0 / 64, 0.01); // 1 s of real time
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  world.Frame(1.0 / 64, 2.5);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  world.Frame(1.0 / 64, 10); // a long frame applies what fell inside it, the latest last
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(ReachabilitySchedule::Current().Pending(), 0u);
}

TEST_F(ReachabilityScheduleTest, BadTextIsRefusedWithTheBadPartNamedAndAddsNothing) {
  const char* bad[] = {"", "5", "x:offline", "-1:wifi", "4:satellite", "2:wifi,3", "nan:wifi"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::vector<ReachabilitySchedule::Change> changes;
    std::string error;
    EXPECT_FALSE(ReachabilitySchedule::Parse(text, changes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(changes.empty());
  }
}

} // namespace

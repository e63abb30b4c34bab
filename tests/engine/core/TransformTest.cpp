/*
 * Checks how world and local poses relate when transforms are parented, moved, detached or
 * deactivated. Every test starts from two separate roots, a parent that is moved, turned and
 * scaled and a child at (0, 0, 5), so a mistake in any part of the conversion shows in the
 * numbers.
 */
#include "engine/math/Quat.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tolerance absorbs float rounding from the rotation.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Transforms : public ::testing::Test {
protected:
  TestWorld world;
  Transform& parent = world.Create("parent").transform();
  Transform& child = world.Create("child").transform();
  void SetUp() override {
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({0, 0, 5});
  }
};

TEST_F(Transforms, SetParentKeepsTheWorldPoseByDefault) {
  child.SetParent(&parent);
  ExpectNear(child.position(), {0, 0, 5});
  // Going back through the parent proves the new local position, about (-2.5, 0, -5), without
  // writing it out.
  ExpectNear(parent.TransformPoint(child.localPosition()), {0, 0, 5});
  ExpectNear(child.lossyScale(), {1, 1, 1});
  EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(Transforms, SetParentWithoutWorldPositionStaysKeepsTheLocalPose) {
  child.SetParent(&parent, false);
  ExpectNear(child.localPosition(), {0, 0, 5});
  // Forward of a parent turned 90 degrees about up is world right; scale 2 doubles the offset.
  ExpectNear(child.position(), {20, 0, 0});
}

TEST_F(Transforms, ChildFollowsItsParentAndRootsAreFoundByPath) {
  child.SetParent(&parent, false);
  // The local offset of 5 is still doubled and turned towards world right, so the child lands at
  // 10.
  parent.SetPosition({0, 0, 0});
  ExpectNear(child.position(), {10, 0, 0});
  EXPECT_EQ(parent.Find("child"), &child);
  EXPECT_EQ(&child.root(), &parent);
  child.SetParent(nullptr);
  EXPECT_EQ(parent.childCount(), 0);
  ExpectNear(child.position(), {10, 0, 0});
}

TEST_F(Transforms, ParentingUnderOwnDescendantIsRefused) {
  ScopedLogCapture log;
  child.SetParent(&parent);
  // The child already hangs below the parent, so accepting this would close a cycle.
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "ancestor"));
}

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
  // Angles wrap by full turns: -30 reads back as 330 and 370 as 10.
  child.SetEulerAngles({-30, 370, 0});
  Vector3 e = child.eulerAngles();
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 10, 1e-3);
}

TEST_F(Transforms, DeactivatingAParentHidesTheChildFromFind) {
  child.SetParent(&parent);
  parent.gameObject().SetActive(false);
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  // The child's own flag stays set; only its state in the hierarchy follows the parent.
  EXPECT_TRUE(child.gameObject().activeSelf());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

} // namespace

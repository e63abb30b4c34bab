/*
 * Checks that looking up components by type gives what a cast would, also when the same question
 * is asked again. LookUp asks twice and compares the answers, so a remembered result that is wrong
 * or stale fails the test. The tests put this to work on base, final and interface types, on
 * objects whose components come and go, and on hundreds of component types at once.
 */
#include "engine/core/Behaviour.hpp"
#include "engine/core/Objects.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Vehicle : Behaviour {};
struct Truck : Vehicle {};
struct Tank final : Vehicle {};
// An interface after the component base sits at an offset inside the component.
struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
struct Button : Behaviour, Clickable {};
template <int N> struct Numbered : Behaviour {};

template <int... N> void AddNumbered(GameObject& object, std::integer_sequence<int, N...>) {
  (object.AddComponent<Numbered<N>>(), ...);
}

// Each lookup runs twice: the second answer comes from what the first one learnt.
template <class T> T* LookUp(const GameObject& object) {
  T* first = object.GetComponent<T>();
  EXPECT_EQ(object.GetComponent<T>(), first);
  return first;
}

TEST(ComponentLookup, FindsBasesDerivedAndFinalTypesAsACastWould) {
  TestWorld world;
  GameObject& truckObject = world.Create("truck");
  auto& truck = truckObject.AddComponent<Truck>();
  GameObject& tankObject = world.Create("tank");
  auto& tank = tankObject.AddComponent<Tank>();
  GameObject& buttonObject = world.Create("button");
  auto& button = buttonObject.AddComponent<Button>();

  EXPECT_EQ(LookUp<Vehicle>(truckObject), &truck);
  EXPECT_EQ(LookUp<Truck>(truckObject), &truck);
  EXPECT_EQ(LookUp<Tank>(truckObject), nullptr);
  EXPECT_EQ(LookUp<Vehicle>(tankObject), &tank);
  EXPECT_EQ(LookUp<Tank>(tankObject), &tank);
  EXPECT_EQ(LookUp<Truck>(tankObject), nullptr);
  EXPECT_EQ(LookUp<Behaviour>(buttonObject), &button);
  EXPECT_EQ(LookUp<Vehicle>(buttonObject), nullptr);
  EXPECT_EQ(LookUp<Transform>(buttonObject), &buttonObject.transform());

  Clickable* clickable = LookUp<Clickable>(buttonObject);
  ASSERT_EQ(clickable, static_cast<Clickable*>(&button));
  // The two addresses must differ, or the test would not show that the lookup adjusts the pointer
  // to the interface part. The write through `clickable` below then has to reach the button
  // itself.
  EXPECT_NE(static_cast<void*>(clickable), static_cast<void*>(&button));
  clickable->clicks = 3;
  EXPECT_EQ(button.clicks, 3);
  EXPECT_EQ(LookUp<Clickable>(truckObject), nullptr);
}

TEST(ComponentLookup, FollowsComponentsAddedAndDestroyed) {
  TestWorld world;
  GameObject& object = world.Create();
  EXPECT_EQ(LookUp<Vehicle>(object), nullptr);

  auto& truck = object.AddComponent<Truck>();
  EXPECT_EQ(LookUp<Vehicle>(object), &truck);
  // The lookups before and after this line ask the same question, so an answer learnt earlier must
  // not outlive the component.
  DestroyImmediate(truck);
  EXPECT_EQ(LookUp<Vehicle>(object), nullptr);
  EXPECT_EQ(LookUp<Truck>(object), nullptr);

  auto& tank = object.AddComponent<Tank>();
  auto& second = object.AddComponent<Truck>();
  // Both components are vehicles, and the one added first wins. Once the tank is gone, the same
  // lookup moves on to the truck.
  EXPECT_EQ(LookUp<Vehicle>(object), &tank);
  EXPECT_EQ(LookUp<Truck>(object), &second);
  Destroy(tank);
  EXPECT_EQ(LookUp<Vehicle>(object), &tank) << "a destroy waits for the end of the frame";
  world.Frame();
  EXPECT_EQ(LookUp<Vehicle>(object), &second);
  EXPECT_EQ(LookUp<Tank>(object), nullptr);
  EXPECT_THAT(object.GetComponents<Vehicle>(), ElementsAre(&second));
}

TEST(ComponentLookup, FindsEveryTypeWhenMoreTypesAreSeenThanCanBeRemembered) {
  TestWorld world;
  GameObject& object = world.Create();
  // The fold adds the types in order from 0 to 299, which is why Numbered<299> is expected at the
  // back of the component list below.
  AddNumbered(object, std::make_integer_sequence<int, 300>{});
  // The second round asks again after all 300 types have been seen, when earlier answers may have
  // been displaced.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(object.GetComponents<Behaviour>().size(), 300u);
    EXPECT_EQ(object.GetComponent<Numbered<299>>(), object.GetComponents<Behaviour>().back());
    EXPECT_THAT(object.GetComponents<Vehicle>(), IsEmpty());
    EXPECT_EQ(FindObjectsByType<Numbered<150>>().size(), 1u);
  }
}

} // namespace

// The car record beside the progress record, and the car specs' display name.
#include "engine/core/JsonRecord.hpp"
#include "game/foundation/CarSpecs.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class CarsDataTest : public FoundationTest {};

TEST_F(CarsDataTest, DefaultsAndRewardStatusCountWatchedAgainstNeededAdverts) {
  CarsData cars;
  EXPECT_EQ(cars.SelectedCars, (std::vector<int>{0, 1}));
  ASSERT_EQ(cars.AllCars.size(), 6u);
  EXPECT_EQ(cars.GetRewardStatus(5), "0/3");
  // The text shows needed minus left, then needed: with one of three adverts left, two are
  // watched, hence 2/3.
  cars.AllCars[5].LeftAdCount = 1;
  EXPECT_EQ(cars.GetRewardStatus(5), "2/3");
  EXPECT_EQ(cars.GetRewardStatus(3), "0/1");
  cars.Unlock(3);
  EXPECT_TRUE(cars.AllCars[3].Unlocked);
  EXPECT_FALSE(cars.AllCars[3].UnlockOnAd);
  EXPECT_FALSE(cars.AllCars[2].Unlocked || cars.AllCars[4].Unlocked);
}

TEST_F(CarsDataTest, LineUpOperations) {
  CarsData cars;
  cars.SelectedCars = {4, 2, 7};
  // The selected car is static, shared by every CarsData. Car 7 stands third and trades places
  // with car 4, while the middle one stays.
  CarsData::SelectedPlayableCar = 7;
  cars.SwapSelectedAtFirst();
  EXPECT_EQ(cars.SelectedCars, (std::vector<int>{7, 2, 4}));
  CarsData::SelectedPlayableCar = 9; // not lined up: the first stays first
  cars.SwapSelectedAtFirst();
  EXPECT_EQ(cars.SelectedCars, (std::vector<int>{7, 2, 4}));
  // Insert keeps the length at three by pushing out the last car, 4. AddAtFirst drops nothing, so
  // the list grows to four.
  cars.Insert(5);
  EXPECT_EQ(cars.SelectedCars, (std::vector<int>{5, 7, 2}));
  cars.AddAtFirst(3);
  EXPECT_EQ(cars.SelectedCars, (std::vector<int>{3, 5, 7, 2}));
  EXPECT_TRUE(cars.Contains(7));
  EXPECT_FALSE(cars.Contains(4));
  // The static value outlives this test's record, so it is put back for whatever runs next.
  CarsData::SelectedPlayableCar = 0;
}

TEST_F(CarsDataTest, StoredUnderItsOwnKey) {
  // The first access stores the defaults at once, and must not create the progress record as a
  // side effect.
  CarsData::Instance();
  EXPECT_EQ(engine::Prefs::GetString("CarsData_PrefsKey"), engine::JsonRecord::Write(CarsData()));
  EXPECT_FALSE(engine::Prefs::HasKey("GameData_PrefsKey"));
}

TEST_F(CarsDataTest, VehicleNameReplacesUnderscoresWithBlanks) {
  CarSpecs specs;
  specs.Name = CarName::Prisoner_Truck;
  EXPECT_EQ(specs.VehicleName(), "Prisoner Truck");
}

} // namespace

/*
 * Keeps per-car unlock state and a separate line-up of car numbers, whose front entry the swap and
 * insert methods change. Lookups by car number are bounds-checked and throw on a bad index, while
 * the line-up accepts numbers unchecked, duplicates included.
 */
#include "game/foundation/CarsData.hpp"

#include <algorithm>
#include <fmt/format.h>

CarsData::CarsData()
    : AllCars{CarsUnlockng(true, false, 0),  CarsUnlockng(true, false, 0),
              CarsUnlockng(false, false, 0), CarsUnlockng(false, true, 1),
              CarsUnlockng(false, false, 0), CarsUnlockng(false, true, 3)} {}

// Watched adverts are the total minus those left: car 5 starts with 3 of 3 left, so it reads
// "0/3", then "1/3" after one.
std::string CarsData::GetRewardStatus(int i) const {
  const CarsUnlockng& car = AllCars.at(static_cast<size_t>(i));
  return fmt::format("{}/{}", car.MaxAdCount - car.LeftAdCount, car.MaxAdCount);
}

void CarsData::Unlock(int i) {
  CarsUnlockng& car = AllCars.at(static_cast<size_t>(i));
  car.Unlocked = true;
  car.UnlockOnAd = false;
}

// With {0, 1} and playable car 1 the result is {1, 0}. An absent car swaps entry 0 with itself,
// changing nothing; an empty line-up throws.
void CarsData::SwapSelectedAtFirst() {
  auto it = std::find(SelectedCars.begin(), SelectedCars.end(), SelectedPlayableCar);
  size_t index = it == SelectedCars.end() ? 0 : static_cast<size_t>(it - SelectedCars.begin());
  std::swap(SelectedCars.at(index), SelectedCars.at(0));
}

void CarsData::AddAtFirst(int e) { SelectedCars.insert(SelectedCars.begin(), e); }

// Inserting first means pop_back always has an entry to remove: {0, 1} with 4 becomes {4, 0}, and
// an empty line-up stays empty.
void CarsData::Insert(int e) {
  SelectedCars.insert(SelectedCars.begin(), e);
  SelectedCars.pop_back();
}

bool CarsData::Contains(int v) const {
  return std::find(SelectedCars.begin(), SelectedCars.end(), v) != SelectedCars.end();
}

#pragma once
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/CarsUnlockng.hpp"
#include "game/foundation/DataBase.hpp"

#include <string>
#include <string_view>
#include <vector>

// A stored record of the cars a player owns and has lined up, kept beside the progress record
// under "CarsData_PrefsKey". The current game never reads it, so that key is never written.
class CarsData : public DataManagementX::DataBase<CarsData> {
public:
  static constexpr std::string_view kFullTypeName = "CarsData";

  // Cars 0 and 1 unlocked; 3 unlocks with one advert, 5 with three; 2 and 4 locked.
  CarsData();

  static void Describe(engine::TypeInfo<CarsData>& t) {
    t.Field("SelectedCars", &CarsData::SelectedCars).Field("AllCars", &CarsData::AllCars);
  }

  // "watched/needed" adverts of car i.
  std::string GetRewardStatus(int i) const;
  void Unlock(int i);
  // Brings the playable car (or, when it is not lined up, the first entry) to the front.
  void SwapSelectedAtFirst();
  // Grows the line-up by one with e in front.
  void AddAtFirst(int e);
  // Keeps the length: e in front, the last one dropped.
  void Insert(int e);
  bool Contains(int v) const;

  static inline int SelectedPlayableCar = 0;
  std::vector<int> SelectedCars{0, 1};
  std::vector<CarsUnlockng> AllCars;
};

#pragma once
#include "engine/core/TypeRegistry.hpp"

// Whether a car is unlocked, and how many adverts are left to unlock it.
class CarsUnlockng {
public:
  // The blank entry a stored text is read onto.
  CarsUnlockng() = default;
  CarsUnlockng(bool unlocked, bool unlockOnAd, int adCount)
      : Unlocked(unlocked), UnlockOnAd(unlockOnAd), LeftAdCount(adCount), MaxAdCount(adCount) {}

  static void Describe(engine::TypeInfo<CarsUnlockng>& t) {
    t.Field("Unlocked", &CarsUnlockng::Unlocked)
        .Field("UnlockOnAd", &CarsUnlockng::UnlockOnAd)
        .Field("LeftAdCount", &CarsUnlockng::LeftAdCount)
        .Field("MaxAdCount", &CarsUnlockng::MaxAdCount);
  }

  bool Unlocked = false;
  bool UnlockOnAd = false;
  int LeftAdCount = 0;
  int MaxAdCount = 0;
};

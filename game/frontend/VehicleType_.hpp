#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/GameModes.hpp"

#include <string>

// A parked vehicle of the free-mode yard. Whether it drives without an advert is stored as
// "true" or "false" under its name; the scene's `purchased` is only the first run's value.
class VehicleType_ : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<VehicleType_>& t) {
    t.Field("NameVeh", &VehicleType_::NameVeh)
        .Field("Vehcount", &VehicleType_::Vehcount)
        .Field("purchased", &VehicleType_::purchased)
        .Field("gameMode", &VehicleType_::gameMode);
  }

  static inline engine::Ref<VehicleType_> instance; // the first vehicle that started

  std::string NameVeh;   // its key in the settings store
  std::string statusVeh; // the stored value when it started; empty when there was none
  int Vehcount = 0;      // its index, the free-mode level it drives
  bool purchased = false;
  GameModes gameMode = GameModes::Free;

protected:
  void Start() override;
};

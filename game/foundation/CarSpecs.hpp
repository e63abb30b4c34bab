#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>

// The six cars a car-specs entry can describe.
enum class CarName : int {
  Army_Jeep = 0,
  Battle_Tank = 1,
  Trailer_Truck = 2,
  Cargo_Plane = 3,
  Army_Ambulance = 4,
  Prisoner_Truck = 5
};

// A car's shop data, authored as data: its name, its templates and its ratings (0 to 100).
class CarSpecs {
public:
  static void Describe(engine::TypeInfo<CarSpecs>& t) {
    t.Field("Name", &CarSpecs::Name)
        .Field("Prefab", &CarSpecs::Prefab)
        .Field("CarOp", &CarSpecs::CarOp)
        .Field("Price", &CarSpecs::Price)
        .Field("Speed", &CarSpecs::Speed)
        .Field("Power", &CarSpecs::Power)
        .Field("Brakes", &CarSpecs::Brakes);
  }

  // The name as a player reads it: "Army_Jeep" gives "Army Jeep".
  std::string VehicleName() const;

  CarName Name = CarName::Army_Jeep;
  engine::Ref<engine::GameObject> Prefab;
  engine::Ref<engine::GameObject> CarOp;
  int Price = 0;
  float Speed = 0;
  float Power = 0;
  float Brakes = 0;
};

#pragma once
#include "engine/core/Ref.hpp"
#include "engine/core/TemplateRef.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "game/vehicles/CarController.hpp"

#include <memory>
#include <string>
#include <vector>

// The mission vehicles a job can ask for.
enum class VehicleType {
  Jeep = 0,
  Tank = 1,
  TrailerTruck = 2,
  CargoPlane = 3,
  Ambulance = 4,
  PrisonerTruck = 5,
  VIP_Jeep = 6,
  MissileTruck = 7,
};

// The colour themes of the mission vehicles.
enum class ArmyTheme { Green = 0, Orange = 1 };

// One colour theme of a vehicle kind in the vehicle table.
struct VehicleVariants {
  static void Describe(engine::TypeInfo<VehicleVariants>& t) {
    t.Field("Theme", &VehicleVariants::Theme).Field("Vehicle", &VehicleVariants::Vehicle);
  }
  ArmyTheme Theme = ArmyTheme::Green;
  engine::TemplateRef<CarController> Vehicle; // read when a job first spawns it
};

// One entry of the vehicle table: a vehicle kind with its themes.
struct GameVehicle {
  static void Describe(engine::TypeInfo<GameVehicle>& t) {
    t.Field("Type", &GameVehicle::Type).Field("Variants", &GameVehicle::Variants);
  }
  VehicleType Type = VehicleType::Jeep;
  std::vector<VehicleVariants> Variants;
};

// A shared environment material and its textures by season: 0 summer, 1 winter.
struct EnvironmentElements {
  static void Describe(engine::TypeInfo<EnvironmentElements>& t) {
    t.Field("name", &EnvironmentElements::name)
        .Field("material", &EnvironmentElements::material)
        .Field("textures", &EnvironmentElements::textures);
  }
  std::string name; // a label only
  std::shared_ptr<engine::Material> material;
  std::vector<std::shared_ptr<engine::Texture>> textures;
};

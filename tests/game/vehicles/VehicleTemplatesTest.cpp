// A data check of the authored vehicles: every vehicle template under assets/ starts in the
// gameplay test scene without a warning and drives, with the references and values its drive
// model, track scroller and cosmetic parts need; a carrier's dummies move with it.
#include "engine/core/Log.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/DummyTankChain.hpp"
#include "game/vehicles/DummyVehicleTyre.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"
#include "game/vehicles/TankChain.hpp"
#include "game/vehicles/TankShoot.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// "Vehicles/<kind>/<name>" for every template of these kinds (folders under Vehicles).
std::vector<std::string> Templates(bool dummies) {
  std::vector<std::string> found;
  const auto folder = std::filesystem::path(CONVOY_ASSETS_DIR) / "templates" / "Vehicles";
  for (const auto& kind : std::filesystem::directory_iterator(folder)) {
    const std::string name = kind.path().filename().string();
    if (name == "Presets" || (name == "Dummies") != dummies) continue;
    for (const auto& file : std::filesystem::directory_iterator(kind.path()))
      if (file.path().extension() == ".json")
        found.push_back("Vehicles/" + name + "/" + file.path().stem().string());
  }
  return found;
}

TEST(VehicleTemplates, EveryVehicleStartsCleanlyAndDrives) {
  const auto vehicles = Templates(false);
  ASSERT_GE(vehicles.size(), 16u) << "eight vehicles in two themes";
  for (const std::string& path : vehicles) {
    GameplayWorld world;
    world.Load();
    ScopedLogCapture log;
    CarController& car = world.Spawn({0, 3, 0}, 0, path);
    world.Frame();
    auto* cargo = car.GetComponent<SpawnDummyVehicles>();
    if (cargo) cargo->Create();
    world.RunSeconds(1);
    GameplayWorld::Script().Hold("Throttle", 3);
    world.RunSeconds(3);
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u) << path;
    EXPECT_GT(car.speed, 5) << path;
    EXPECT_GT(car.maxSpeed, 0) << path;
    EXPECT_GT(car.breakTorque, 0) << path;
    EXPECT_GE(car.CarWheels.size(), 2u) << path;
    EXPECT_GE(car.WheelModels.size(), car.CarWheels.size()) << path;
    if (auto* chain = car.GetComponent<TankChain>()) {
      EXPECT_TRUE(chain->metalChain) << path;
    }
    if (auto* gun = car.GetComponent<TankShoot>()) {
      EXPECT_GT(gun->duration, 0) << path;
    }
    if (!cargo) continue;
    // The carried dummies roll their tyres and scroll their tracks as the carrier drives.
    const auto tyres = car.GetComponentsInChildren<DummyVehicleTyre>();
    const auto tracks = car.GetComponentsInChildren<DummyTankChain>();
    ASSERT_EQ(tyres.size(), 1u) << path;
    ASSERT_EQ(tracks.size(), 1u) << path;
    EXPECT_GT(tyres[0]->rot.x, 10) << path << ": degrees over the drive";
    EXPECT_GT(tracks[0]->offset.y, 0.5f) << path;
  }
}

TEST(VehicleTemplates, TheDummyCargoStartsCleanly) {
  const auto dummies = Templates(true);
  ASSERT_FALSE(dummies.empty());
  for (const std::string& path : dummies) {
    GameplayWorld world;
    world.Load();
    ScopedLogCapture log;
    Ref<GameObject> original = world.engine().assets().LoadTemplate(path);
    ASSERT_TRUE(original) << path;
    Instantiate(*original, {0, 3, 0}, Quat::Identity());
    world.RunSeconds(1);
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u) << path;
  }
}

} // namespace

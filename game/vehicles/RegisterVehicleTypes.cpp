/*
 * Ties the vehicle component classes to text names in the engine's type registry. The names are
 * string literals, independent of the C++ identifiers: renaming a class leaves its registered name
 * unchanged, and data that uses the name depends on the literal. A new component needs both its
 * header above and a call in the function.
 */
#include "game/vehicles/RegisterVehicleTypes.hpp"

#include "game/vehicles/CarCamera.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/CarWheels.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/DummyCargoFans.hpp"
#include "game/vehicles/DummyTankChain.hpp"
#include "game/vehicles/DummyVehicleTyre.hpp"
#include "game/vehicles/MobileControls.hpp"
#include "game/vehicles/RealTruckTyresSwitch.hpp"
#include "game/vehicles/RotateObject.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"
#include "game/vehicles/TankChain.hpp"
#include "game/vehicles/TankShoot.hpp"
#include "game/vehicles/TouchAxis.hpp"
#include "game/vehicles/TouchButton.hpp"
#include "game/vehicles/TouchField.hpp"
#include "game/vehicles/VehicleBase.hpp"
#include "game/vehicles/VehicleCameraPreset.hpp"
#include "game/vehicles/VehicleRefers.hpp"

void RegisterVehicleTypes() {
  // A class inside a C++ namespace is registered with a dot between namespace and class, not a
  // double colon; global classes use their bare name.
  engine::RegisterType<MobileControls::MobileControls>("MobileControls.MobileControls");
  engine::RegisterType<MobileControls::TouchAxis>("MobileControls.TouchAxis");
  engine::RegisterType<MobileControls::TouchButton>("MobileControls.TouchButton");
  engine::RegisterType<DeltaPosition>("DeltaPosition");
  engine::RegisterType<CarWheels>("CarWheels");
  engine::RegisterType<CarController>("CarController");
  engine::RegisterType<VehicleRefers>("VehicleRefers");
  engine::RegisterType<VehicleBase>("VehicleBase");
  // An empty class still needs its entry, because truck templates carry the component.
  engine::RegisterType<RealTruckTyresSwitch>("RealTruckTyresSwitch");
  // Derives from Component rather than Behaviour, so registration is not limited to types with
  // per-frame methods.
  engine::RegisterType<VehicleCameraPreset>("VehicleCameraPreset");
  engine::RegisterType<CarCamera>("CarCamera");
  engine::RegisterType<TouchField>("TouchField");
  engine::RegisterType<TankShoot>("TankShoot");
  engine::RegisterType<TankChain>("TankChain");
  engine::RegisterType<DummyTankChain>("DummyTankChain");
  engine::RegisterType<DummyVehicleTyre>("DummyVehicleTyre");
  engine::RegisterType<DummyCargoFans>("DummyCargoFans");
  engine::RegisterType<SpawnDummyVehicles>("SpawnDummyVehicles");
  engine::RegisterType<RotateObject>("RotateObject");
}

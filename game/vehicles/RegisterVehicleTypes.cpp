#include "game/vehicles/RegisterVehicleTypes.hpp"

#include "game/vehicles/MobileControls.hpp"
#include "game/vehicles/TouchAxis.hpp"
#include "game/vehicles/TouchButton.hpp"

void RegisterVehicleTypes() {
  engine::RegisterType<MobileControls::MobileControls>("MobileControls.MobileControls");
  engine::RegisterType<MobileControls::TouchAxis>("MobileControls.TouchAxis");
  engine::RegisterType<MobileControls::TouchButton>("MobileControls.TouchButton");
}

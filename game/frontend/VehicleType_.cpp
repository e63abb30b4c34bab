#include "game/frontend/VehicleType_.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"

void VehicleType_::Start() {
  if (!instance) instance = engine::Ref<VehicleType_>(this);
  if (NameVeh.empty()) {
    // An empty key would be shared by every unnamed vehicle.
    engine::Log::Error("VehicleType_: a vehicle without a name keeps no stored flag", this);
    return;
  }
  statusVeh = engine::Prefs::GetString(NameVeh, "");
  if (!engine::Prefs::HasKey(NameVeh))
    engine::Prefs::SetString(NameVeh, purchased ? "true" : "false");
}

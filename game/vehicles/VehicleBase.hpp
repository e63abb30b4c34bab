#pragma once
#include "engine/core/Behaviour.hpp"

// Marks a vehicle template's root; it has no behaviour and nothing looks for it.
class VehicleBase : public engine::Behaviour {};

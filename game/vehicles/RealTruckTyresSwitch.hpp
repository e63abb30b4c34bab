#pragma once
#include "engine/core/Behaviour.hpp"

// Left on truck templates; it has no behaviour and nothing looks for it.
class RealTruckTyresSwitch : public engine::Behaviour {};

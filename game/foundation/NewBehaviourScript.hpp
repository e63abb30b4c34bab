#pragma once
#include "engine/core/Behaviour.hpp"

// An empty component left in the scenes; it does nothing at start or per frame.
class NewBehaviourScript : public engine::Behaviour {};

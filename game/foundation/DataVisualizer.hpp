#pragma once
#include "engine/core/Behaviour.hpp"

namespace DataManagementX {

// A placeholder component of the record kit; it shows nothing yet and only the kit uses it.
class DataVisualizer : public engine::Behaviour {};

} // namespace DataManagementX

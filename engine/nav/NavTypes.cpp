/*
 * Adds the navigation surface component to the type registry by name.
 */
#include "engine/nav/NavTypes.hpp"

#include "engine/nav/NavMeshSurface.hpp"

namespace engine {

void RegisterNavTypes() { RegisterType<NavMeshSurface>("NavMeshSurface"); }

} // namespace engine

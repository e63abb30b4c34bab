#pragma once

namespace engine {

// Registers the navigation components under the names scene data uses (NavMeshSurface).
void RegisterNavTypes();

} // namespace engine

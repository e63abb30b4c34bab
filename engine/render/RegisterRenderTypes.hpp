#pragma once

namespace engine {

// Registers the render components under the names scene data uses. Safe to call more than once.
void RegisterRenderTypes();

} // namespace engine

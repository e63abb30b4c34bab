#pragma once

namespace engine {

// Registers the animation components and records under the names scene data uses. Safe to call
// more than once.
void RegisterAnimTypes();

} // namespace engine

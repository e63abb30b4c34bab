#pragma once

namespace engine {

// Registers the UI components under the names scene data uses. Safe to call more than once.
void RegisterUiTypes();

} // namespace engine

#pragma once

// Registers the start-up gate's components with the engine's type registry.
void RegisterMonetizationStartupTypes();

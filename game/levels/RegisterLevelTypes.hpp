#pragma once

// Registers the levels' components with the engine's type registry, under the names scene data
// uses, and links the vehicles to the gameplay controller and the in-game screens. Safe to call
// more than once.
void RegisterLevelTypes();

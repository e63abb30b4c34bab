#pragma once

// Registers the levels' components with the engine's type registry, under the names scene data
// uses, and links the vehicles to the gameplay controller and the in-game screens. Safe to call
// more than once.
void RegisterLevelTypes();

// Everything a gameplay scene's data names: the engine's component types, foundation, vehicles
// and levels, with navigation meshes baked from the physics world's static colliders. The
// player and the gameplay tests both start from this.
void RegisterGameplayTypes();

#pragma once

// Registers every component type and stored record of the foundation with the engine's type
// registry, under the names scene data and records use. Safe to call more than once; call it
// before the first scene or record is read.
void RegisterFoundationTypes();

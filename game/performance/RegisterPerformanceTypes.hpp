#pragma once

// Registers the device profile, its adapters, the optimizers and the developer aids with the
// engine's type registry, under the names scene data uses, and installs the tween players'
// creation gate of the device profile. Safe to call more than once.
void RegisterPerformanceTypes();

#pragma once

// Registers the analytics components with the engine's type registry, under the names scene
// data uses. Safe to call more than once.
void RegisterMonetizationAnalyticsTypes();

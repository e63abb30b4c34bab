#pragma once

// Registers the rating prompt, the review service wrapper, the watchdog start and their loader
// with the engine's type registry, under the names scene data uses. Safe to call more than once.
void RegisterMonetizationRatingTypes();

#pragma once

// Registers the consent types with the engine's type registry (scene data, copies, records).
void RegisterMonetizationConsentTypes();

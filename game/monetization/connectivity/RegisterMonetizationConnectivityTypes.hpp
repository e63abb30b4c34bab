#pragma once

// Registers the connectivity watch and the no-internet popup with the type registry.
void RegisterMonetizationConnectivityTypes();

#pragma once

// Registers the advert facade's component types and stored records with the engine's type
// registry, under the names scene data and records use. Safe to call more than once.
void RegisterMonetizationAdsTypes();

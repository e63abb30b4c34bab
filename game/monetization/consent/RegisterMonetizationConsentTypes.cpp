/*
 * Makes the consent controller and the privacy-options component known to the type registry, each
 * under its own class name.
 */
#include "game/monetization/consent/RegisterMonetizationConsentTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/monetization/consent/AdmobConsentController.hpp"
#include "game/monetization/consent/ConsentPreferences.hpp"

void RegisterMonetizationConsentTypes() {
  engine::RegisterType<AdmobConsentController>("AdmobConsentController");
  engine::RegisterType<ConsentPreferences>("ConsentPreferences");
}

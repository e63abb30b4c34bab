/*
 * Fetches the consent controller through the installed hook on each call, caching nothing.
 */
#include "game/monetization/consent/ConsentFacade.hpp"

AdmobConsentController* ConsentFacade::Controller() {
  return ConsentSettings ? ConsentSettings() : nullptr;
}

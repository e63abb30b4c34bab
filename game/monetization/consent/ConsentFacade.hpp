#pragma once
#include <functional>

class AdmobConsentController;

// What consent needs of the advert facade, which sits above it: the facade installs these when
// its types are registered. Main thread; an uninstalled one does nothing (a null controller).
struct ConsentFacade {
  // The facade's consent controller, or null when there is no live facade or it has none.
  static inline std::function<AdmobConsentController*()> ConsentSettings;
  // Arms or disarms the app-open advert's show-on-load.
  static inline std::function<void(bool)> SetAppOpenAutoShow;
  // Pushes the stored consent flags to the services that take them.
  static inline std::function<void()> ApplyConsentSettings;

  static AdmobConsentController* Controller();
};

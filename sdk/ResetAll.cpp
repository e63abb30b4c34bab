/*
 * Runs through the SDK services one after another and empties the main thread's queue at the end.
 */
#include "sdk/ResetAll.hpp"

#include "sdk/MainThreadQueue.hpp"
#include "sdk/adjust/Adjust.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/firebase/Firebase.hpp"
#include "sdk/gadsme/Gadsme.hpp"
#include "sdk/remoteconfig/RemoteConfig.hpp"
#include "sdk/review/ReviewService.hpp"

namespace sdk {

// Adjust and AdMob wait here for a callback still running on their own service thread, so a call
// from either thread throws instead of waiting for itself.
void ResetAll() {
  android::Bridge().Reset();
  remoteconfig::Service().Reset();
  appmetrica::Service().Reset();
  firebase::Service().Reset();
  adjust::Service().Reset();
  applovin::Service().Reset();
  admob::Service().Reset();
  gadsme::Service().Reset();
  consent::Service().Reset();
  review::Service().Reset();
  // Last: the services' threads may have posted here until they were cleared.
  MainThreadQueue::Clear();
}

} // namespace sdk

#pragma once
#include "engine/core/Behaviour.hpp"

// The contract of an advert network adapter, as the facade uses it: start the network, ask
// whether a full-screen advert is ready (optionally starting a load), show it, and show, hide or
// destroy the banner. Only the second network serves MRECs; the others ignore those calls.
class AdNetworkBase : public engine::Behaviour {
public:
  // Starts the network's service and returns at once; isInitialized follows when the service
  // reports that it started.
  virtual void Initialize() = 0;
  // False while the service has not started, and then nothing is requested. True when an
  // advert of the format is loaded and can be shown; otherwise a load starts when doRequest.
  virtual bool HasInterstitial(bool doRequest) = 0;
  virtual bool HasRewarded(bool doRequest) = 0;

  // Called only after the readiness check returned true.
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedAd() = 0;

  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  virtual void ShowMREC() {}
  virtual void HideMREC() {}
  virtual void DestroyMREC() {}

protected:
  // The service reported its start; set by the adapter's own code on the main thread.
  bool isInitialized = false;
};

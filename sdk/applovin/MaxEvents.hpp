#pragma once
#include "sdk/ServiceEvent.hpp"
#include "sdk/applovin/MaxTypes.hpp"

#include <string>

namespace sdk::applovin {

// The events of a banner or an MREC; each names the ad unit first.
struct AdViewEvents {
  ServiceEvent<std::string, AdInfo> OnAdLoaded;
  ServiceEvent<std::string, ErrorInfo> OnAdLoadFailed;
  ServiceEvent<std::string, AdInfo> OnAdRevenuePaid;

  void Clear() {
    OnAdLoaded.Clear();
    OnAdLoadFailed.Clear();
    OnAdRevenuePaid.Clear();
  }
};

// The events of an interstitial, rewarded or app-open advert.
struct FullscreenEvents {
  ServiceEvent<std::string, AdInfo> OnAdLoaded;
  ServiceEvent<std::string, ErrorInfo> OnAdLoadFailed;
  ServiceEvent<std::string, AdInfo> OnAdDisplayed;
  ServiceEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailed;
  ServiceEvent<std::string, AdInfo> OnAdHidden;
  ServiceEvent<std::string, AdInfo> OnAdRevenuePaid;
  ServiceEvent<std::string, Reward, AdInfo> OnAdReceivedReward; // rewarded adverts only

  void Clear() {
    OnAdLoaded.Clear();
    OnAdLoadFailed.Clear();
    OnAdDisplayed.Clear();
    OnAdDisplayFailed.Clear();
    OnAdHidden.Clear();
    OnAdRevenuePaid.Clear();
    OnAdReceivedReward.Clear();
  }
};

// Every event of the service; all are raised on its service thread.
struct MaxEvents {
  ServiceEvent<SdkConfiguration> OnSdkInitialized;
  AdViewEvents Banner;
  AdViewEvents MRec;
  FullscreenEvents Interstitial;
  FullscreenEvents Rewarded;
  FullscreenEvents AppOpen;

  void Clear() {
    OnSdkInitialized.Clear();
    Banner.Clear();
    MRec.Clear();
    Interstitial.Clear();
    Rewarded.Clear();
    AppOpen.Clear();
  }
};

} // namespace sdk::applovin

#pragma once

// The advert formats the kit serves; the names appear in analytics texts. `RewardedInt` is an
// interstitial shown in place of a rewarded advert.
enum class AdFormat {
  Banner = 0,
  MREC = 1,
  Interstitial = 2,
  Rewarded = 3,
  AppOpen = 4,
  NativeAd = 5,
  RewardedInt = 6,
  Collapsible = 7,
};

const char* ToString(AdFormat format);

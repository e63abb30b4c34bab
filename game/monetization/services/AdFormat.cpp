/*
 * Indexes a name table by the enum's value, so both orders must match; values past 7 throw.
 */
#include "game/monetization/services/AdFormat.hpp"

#include <array>
#include <cstddef>

const char* ToString(AdFormat format) {
  static constexpr std::array names{"Banner",  "MREC",     "Interstitial", "Rewarded",
                                    "AppOpen", "NativeAd", "RewardedInt",  "Collapsible"};
  return names.at(static_cast<size_t>(format));
}

/*
 * Turns advert formats and banner positions into static text, using each enumerator's value as an
 * index, so the tables must keep the enums' order.
 */
#include "sdk/applovin/MaxTypes.hpp"

#include <array>
#include <cstddef>

namespace sdk::applovin {

const char* ToString(AdFormat format) {
  static constexpr std::array names{"Banner", "MRec", "Interstitial", "Rewarded", "AppOpen"};
  // A value cast from outside the enum, such as 5, throws std::out_of_range.
  return names.at(static_cast<size_t>(format));
}

const char* ToString(BannerPosition position) {
  static constexpr std::array names{"TopLeft",    "TopCenter",    "TopRight",
                                    "CenterLeft", "Centered",     "CenterRight",
                                    "BottomLeft", "BottomCenter", "BottomRight"};
  // Centered is 4, so it picks the fifth name.
  return names.at(static_cast<size_t>(position));
}

} // namespace sdk::applovin

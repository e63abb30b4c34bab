#pragma once
// What the parts of the MAX service share: the script names, the call record's arguments and the
// log's naming of an advert. Included only by the service's own sources.
#include "sdk/applovin/Masked.hpp"
#include "sdk/applovin/MaxSdk.hpp"

#include <fmt/format.h>
#include <string>

namespace sdk::applovin {

inline const Reward GrantedReward{"Reward", 1};

inline std::string LoadScript(const std::string& adUnitId) { return "Load:" + adUnitId; }
inline std::string ShowScript(const std::string& adUnitId) { return "Show:" + adUnitId; }

inline nlohmann::ordered_json UnitArgs(const std::string& adUnitId) {
  return {{"adUnitId", Masked(adUnitId)}};
}

inline std::string Describe(AdFormat format, const std::string& adUnitId) {
  return fmt::format("{} {}", ToString(format), Masked(adUnitId));
}

} // namespace sdk::applovin

#pragma once
#include <string>
#include <string_view>

namespace sdk::applovin {

// How the SDK key and ad unit ids appear in the call record and the log: their length and a
// short hash, so that a test can tell which unit a call named without the id being written
// anywhere.
std::string Masked(std::string_view secret);

} // namespace sdk::applovin

/*
 * Turns text such as "5:offline,20:wifi" into timed changes and applies them to the device as real
 * time passes. Parse only fills the caller's list; Add is what puts a change into pending_. That
 * list stays sorted by moment, so SampleInput looks only at its front and removes what it has
 * applied.
 */
#include "engine/platform/ReachabilitySchedule.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace engine {
namespace {

bool ParseState(const std::string& name, NetworkReachability& reachability) {
  if (name == "offline") {
    reachability = NetworkReachability::NotReachable;
  } else if (name == "wifi") {
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  } else if (name == "cellular") {
    reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  } else {
    return false;
  }
  return true;
}

bool ParseMoment(const std::string& text, double& seconds) {
  const char* end = text.data() + text.size();
  const auto [rest, failure] = std::from_chars(text.data(), end, seconds);
  // The whole text must be a number, so "10s" fails on its rest. from_chars also accepts "inf" and
  // "nan", which isfinite turns away.
  return failure == std::errc() && rest == end && std::isfinite(seconds) && seconds >= 0;
}

} // namespace

bool ReachabilitySchedule::Parse(const std::string& text, std::vector<Change>& changes,
                                 std::string& error) {
  std::vector<Change> parsed;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    const auto colon = part.find(':');
    Change change;
    // The colon is tested first, so neither substr runs without one.
    if (colon == std::string::npos || !ParseMoment(part.substr(0, colon), change.at) ||
        !ParseState(part.substr(colon + 1), change.reachability)) {
      error = fmt::format("'{}' is not <seconds>:<offline|wifi|cellular>", part);
      return false;
    }
    parsed.push_back(change);
  }
  if (parsed.empty()) {
    error = "no change given";
    return false;
  }
  changes.insert(changes.end(), parsed.begin(), parsed.end());
  return true;
}

void ReachabilitySchedule::Add(const Change& change) {
  // upper_bound goes past equal moments: two changes at 10 apply in the order they were added, and
  // the later one stands.
  const auto later = std::upper_bound(pending_.begin(), pending_.end(), change,
                                      [](const Change& a, const Change& b) { return a.at < b.at; });
  pending_.insert(later, change);
}

void ReachabilitySchedule::SampleInput() {
  const double now = Time::RealtimeSinceStartup();
  size_t due = 0;
  // The small allowance lets a change at 10 apply when rounding leaves the clock a hair below 10.
  // After a long frame several may be due, and they are applied in order.
  for (; due < pending_.size() && pending_[due].at <= now + 1e-9; ++due) {
    Device::SetInternetReachability(pending_[due].reachability);
    Log::Info(fmt::format("network: {}", ToString(pending_[due].reachability)));
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

} // namespace engine

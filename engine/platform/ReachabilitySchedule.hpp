#pragma once
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"

#include <string>
#include <vector>

namespace engine {

// Changes of the device's connection at set moments of real time since the start: how a run
// pulls the cable and brings the Wi-Fi back. Each change is applied before the input of the
// first frame at or after its moment.
class ReachabilitySchedule : public EngineSystem {
public:
  struct Change {
    double at = 0; // seconds of real time since the start
    NetworkReachability reachability = NetworkReachability::NotReachable;
  };

  static ReachabilitySchedule& Current() {
    return Engine::Current().Module<ReachabilitySchedule>();
  }

  // "10:offline,25:wifi,40:cellular": moments in seconds, each with offline, wifi or cellular.
  // False, with a message naming the bad part, for anything else; nothing is added then.
  static bool Parse(const std::string& text, std::vector<Change>& changes, std::string& error);

  void Add(const Change& change);
  size_t Pending() const { return pending_.size(); }

  void SampleInput() override;

private:
  std::vector<Change> pending_; // in order of their moments
};

} // namespace engine

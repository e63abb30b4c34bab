/*
 * One process-wide atomic holds the state, so a setter on one thread needs no lock against
 * readers.
 */
#include "game/monetization/services/InternetReachability.hpp"

#include <atomic>

namespace {

std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

} // namespace

NetworkReachability InternetReachability() { return reachability; }

void SetInternetReachability(NetworkReachability value) { reachability = value; }

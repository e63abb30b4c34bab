#pragma once

// The device's internet reachability as the platform reports it. It sends no request: it only
// says whether a network is there. Set by the simulated device (default: a local network).
// Thread-safe.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

NetworkReachability InternetReachability();
void SetInternetReachability(NetworkReachability reachability);

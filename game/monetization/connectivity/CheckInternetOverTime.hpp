#pragma once
#include "engine/core/Behaviour.hpp"

#include <functional>

// The once-a-second poll of the connection, in unscaled time, that reports only its changes.
// It assumes the device online at the start, and its first check comes a little over two seconds
// after it was added.
class CheckInternetOverTime : public engine::Behaviour {
public:
  void SetCallback(std::function<void(bool)> onStatusChange);

protected:
  void Update() override;

private:
  std::function<void(bool)> statusChanged;
  float timer = -1; // unscaled seconds since the last check
  bool status = true;
};

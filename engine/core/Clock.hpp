#pragma once
#include <chrono>

namespace engine {

// Where real (wall-clock) time comes from: the system clock in the player, a manual clock in
// tests so that real-time waits are exact and instant.
class Clock {
public:
  virtual ~Clock() = default;
  virtual double Now() const = 0; // seconds
};

class SystemClock : public Clock {
public:
  double Now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock : public Clock {
public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

private:
  double now_ = 0;
};

} // namespace engine

#pragma once
#include <cstddef>
#include <memory>

// The frame loop's anchors: objects called through one virtual function. They are made in their
// own file, so the loop that calls them cannot see their types and turn the call into inline
// code; every Tick is a real indirect call, as the engine's calls into behaviours are.
namespace bench {

struct Ticker {
  virtual ~Ticker() = default;
  virtual void Tick() = 0;
};

// Holds two floats, as the frame loop benchmark's behaviour does.
std::unique_ptr<Ticker> MakeTurnTicker();
// The same, padded to a behaviour's size (its identity, owner and lifecycle state): at these
// counts the loop's time is mostly reading the objects.
inline constexpr std::size_t kBehaviourSizedTicker = 64;
std::unique_ptr<Ticker> MakeBehaviourSizedTicker();

} // namespace bench

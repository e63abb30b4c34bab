/*
 * Builds the two plain tickers behind factories that return only the base type, both doing the
 * same float addition per Tick.
 */
#include "BareTickers.hpp"

namespace bench {
namespace {

constexpr float kStep = 1.0f / 64;

struct TurnTicker : Ticker {
  float speed = 1, angle = 0;
  void Tick() override { angle += speed * kStep; }
};

struct BehaviourSizedTicker : TurnTicker {
  // With 8-byte pointers TurnTicker takes 16 bytes, leaving 48 to fill.
  char identity[kBehaviourSizedTicker - sizeof(TurnTicker)];
};
static_assert(sizeof(BehaviourSizedTicker) == kBehaviourSizedTicker);

} // namespace

std::unique_ptr<Ticker> MakeTurnTicker() { return std::make_unique<TurnTicker>(); }
std::unique_ptr<Ticker> MakeBehaviourSizedTicker() {
  return std::make_unique<BehaviourSizedTicker>();
}

} // namespace bench

#pragma once
#include "engine/core/Engine.hpp"

// Frame-limited runs: the simulated services count their delays on the engine's clock, and what
// falls due is delivered at the start of the frame, before the updates and the dispatcher's
// drain, so every run of a script answers in the same frames. Installed once per engine:
// ServicesOnGameClock::Install(engine).
class ServicesOnGameClock : public engine::EngineSystem {
public:
  static void Install(engine::Engine& engine);
  void SampleInput() override;
};

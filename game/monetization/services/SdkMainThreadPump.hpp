#pragma once
#include "engine/core/Engine.hpp"

// Runs, once per frame in the presentation step, the callbacks that the simulated services hand
// to the main thread (the remote configuration's fetch-completed notice among them). Installed
// once per engine: engine::Engine::Current().Module<SdkMainThreadPump>().
class SdkMainThreadPump : public engine::EngineSystem {
public:
  void Present() override;
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneDirector.hpp"

#include <cmath>
#include <memory>
#include <string>

// A running engine for tests: a manual clock and exact 1/64 s frames, so every wait is exact
// and instant. Scenes and templates can be given as JSON text.
class TestWorld {
public:
  static constexpr double kFrame = 1.0 / 64.0;

  explicit TestWorld(std::string assetsDir = CONVOY_ASSETS_DIR)
      : clock_(std::make_shared<engine::ManualClock>()),
        engine_(engine::Engine::Options{std::move(assetsDir), clock_}) {}

  engine::Engine& engine() { return engine_; }
  engine::ManualClock& clock() { return *clock_; }
  engine::SceneDirector& scenes() { return engine_.scenes(); }

  // One frame of `dt` game seconds; real time advances by `realSeconds` (default: dt).
  void Frame(double dt = kFrame, double realSeconds = -1) {
    clock_->Advance(realSeconds < 0 ? dt : realSeconds);
    engine_.Step(dt);
  }
  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i)
      Frame(dt);
  }
  // Enough 1/64 s frames to cover `seconds`.
  void RunSeconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

  engine::GameObject& Create(const std::string& name = "GameObject") {
    return engine::GameObject::Create(name);
  }
  template <class T> T& Spawn(const std::string& name = "GameObject") {
    return Create(name).AddComponent<T>();
  }

private:
  std::shared_ptr<engine::ManualClock> clock_;
  engine::Engine engine_;
};

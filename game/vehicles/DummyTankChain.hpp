#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <memory>

class DeltaPosition;

// Scrolls the track texture of an object without a drive model (a dummy tank carried as cargo)
// by the travel its DeltaPosition samples. Without its track material or its travel sampler it
// says so once and stands still.
class DummyTankChain : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<DummyTankChain>& t) {
    t.Field("RotateChains", &DummyTankChain::RotateChains)
        .Field("chainRenderer", &DummyTankChain::chainRenderer)
        .Field("matIndex", &DummyTankChain::matIndex);
  }

  DummyTankChain();

  bool RotateChains = false; // scene data: gates the scrolling
  engine::Ref<engine::MeshRenderer> chainRenderer;
  int matIndex = 0;
  engine::Ref<DeltaPosition> deltaPos;
  std::shared_ptr<engine::Material> metalChain;
  int texID;
  engine::Vector2 offset{0, 0};

protected:
  void Start() override;
  void Update() override;

private:
  MissingReference missingTravel_{"DeltaPosition on its object"};
};

#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <memory>

class CarController;
class DeltaPosition;

// Scrolls the tank's track texture with its speed and travel direction. The track is a shared
// material, so every object drawn with it scrolls along. Without its track material, or without
// the drive model and travel sampler of its object, it says so once and stands still.
class TankChain : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TankChain>& t) {
    t.Field("speedMultiplier", &TankChain::speedMultiplier)
        .Field("chainRenderer", &TankChain::chainRenderer)
        .Field("matIndex", &TankChain::matIndex);
  }

  TankChain();

  // offset.y moves by frame time x speed, forward or backward; nothing calls it.
  void RotateChain(float speed, bool forward);

  float speedMultiplier = 1;                       // scene data
  engine::Ref<engine::MeshRenderer> chainRenderer; // scene data
  int matIndex = 0;                                // scene data: the track's material slot
  engine::Ref<DeltaPosition> deltaPos;
  engine::Ref<CarController> vehicle;
  std::shared_ptr<engine::Material> metalChain;
  int texID;
  engine::Vector2 offset{0, 0};

protected:
  void Start() override;
  void Update() override;

private:
  MissingReference missingDrive_{"CarController and DeltaPosition on its object"};
};

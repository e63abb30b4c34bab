#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/render/Renderer.hpp"
#include "game/vehicles/MissingReference.hpp"
#include "game/vehicles/MobileInputs.hpp"

// The target tank: every shot press shows its hit and burns its second material.
class EnemyTankDestroy : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<EnemyTankDestroy>& t) {
    t.Field("VFX", &EnemyTankDestroy::VFX)
        .Field("renderer", &EnemyTankDestroy::renderer)
        .Field("color", &EnemyTankDestroy::color);
  }

  engine::Ref<engine::GameObject> VFX;           // the hit effect
  engine::Ref<engine::MeshRenderer> renderer;    // of the target tank, two materials or more
  engine::Color color{0.15f, 0.12f, 0.1f, 1.0f}; // burnt

protected:
  void Update() override;

private:
  MobileControls::MobileInputs* m_Inputs = nullptr; // the record last fetched
  MissingReference missingVfx_{"hit effect (VFX)"};
  MissingReference missingMaterial_{"second material of the renderer (renderer)"};
};

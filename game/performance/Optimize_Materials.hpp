#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Material.hpp"
#include "game/performance/SharedMaterial.hpp"

#include <memory>
#include <vector>

// A set-up tool run by hand on a scene's root: records the render queues of every material of
// the mesh renderers below it, and puts the recorded queues back.
class Optimize_Materials : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<Optimize_Materials>& t) {
    t.Field("InlcudeInactive", &Optimize_Materials::InlcudeInactive)
        .Field("allMaterials", &Optimize_Materials::allMaterials)
        .Method("FetchChildMaterials", &Optimize_Materials::FetchChildMaterials)
        .Method("SetRenderQueues", &Optimize_Materials::SetRenderQueues);
  }

  // Records each distinct material once, sorted by render queue (found order among equals).
  void FetchChildMaterials();
  void SetRenderQueues();

  bool InlcudeInactive = true;
  std::vector<SharedMaterial> allMaterials;

private:
  std::vector<std::shared_ptr<engine::Material>> sharedMats;
};

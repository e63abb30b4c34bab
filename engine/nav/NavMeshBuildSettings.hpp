#pragma once
#include "engine/core/TypeRegistry.hpp"

namespace engine {

// The walking agent a navigation mesh is baked for, and the grain of the bake. Ground steeper
// than agentSlope, lower than agentHeight under an overhang or within agentRadius of a wall is
// left out; steps up to agentClimb are walked over.
struct NavMeshBuildSettings {
  static void Describe(TypeInfo<NavMeshBuildSettings>& t) {
    t.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
        .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
        .Field("voxelSize", &NavMeshBuildSettings::voxelSize)
        .Field("tileSize", &NavMeshBuildSettings::tileSize)
        .Field("layerMask", &NavMeshBuildSettings::layerMask);
  }

  float agentRadius = 0.5f; // m
  float agentHeight = 2;    // m
  float agentClimb = 0.75f; // m
  float agentSlope = 45;    // degrees
  float voxelSize = 0.25f;  // m, across the ground
  int tileSize = 128;       // voxels along a square tile's side
  int layerMask = ~0;       // the layers whose static colliders are baked
};

} // namespace engine
